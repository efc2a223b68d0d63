// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The verse as the balloon shows it: from 130 characters on, cut at the first blank from
// index 128 and followed by "...".
QString shortenForBalloon(const QString &text);

// The spin box's seconds as the tray icon's whole milliseconds, truncated toward zero.
int balloonMilliseconds(double seconds);
