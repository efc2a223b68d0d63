// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Text for a notification server that reads markup in the body: the three characters that
// would start a tag or an entity, written as entities, so a verse is shown as it reads.
QString escapedForMarkup(const QString &text);
