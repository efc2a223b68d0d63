// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

class QObject;
class QWidget;

// The rectangle moved as little as it takes, and cut to the available size where it is larger,
// so that it lies wholly inside `available`.
QRect fittedInside(const QRect &rect, const QRect &available);

// Moves the top-level window, and shrinks it where it is larger, so that its frame lies wholly on
// the screen that holds its centre (or the window's own screen), whatever geometry the settings
// restored or wherever its screen went. Leaves a window that fits as it is.
void keepWhollyOnScreen(QWidget *window);

// From now on, for as long as `owner` lives, each time a screen goes away every shown window of
// the program (the main window and the dialogs) is kept wholly on a remaining screen.
void keepWindowsOnRemainingScreens(QObject *owner);
