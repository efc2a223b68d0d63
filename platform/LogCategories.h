// SPDX-License-Identifier: MIT
#pragma once

#include <QLoggingCategory>

// The program's own trace, off unless asked for: QT_LOGGING_RULES="quillmere.*=true" shows why
// an icon, a balloon or a click went where it did. Lines say what was decided and why, never a
// verse's text or a path of the user's beyond data.dat's own.
Q_DECLARE_LOGGING_CATEGORY(lcTray)
Q_DECLARE_LOGGING_CATEGORY(lcNotifications)
Q_DECLARE_LOGGING_CATEGORY(lcLock)
Q_DECLARE_LOGGING_CATEGORY(lcLog)
