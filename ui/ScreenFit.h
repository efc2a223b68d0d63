// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

class QWidget;

// The rectangle moved as little as it takes, and cut to the available size where it is larger,
// so that it lies wholly inside `available`.
QRect fittedInside(const QRect &rect, const QRect &available);

// Moves the top-level window, and shrinks it where it is larger, so that its frame lies wholly on
// the screen that holds its centre (or the window's own screen), whatever geometry the settings
// restored. Leaves a window that fits as it is.
void keepWhollyOnScreen(QWidget *window);
