// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

// The six small symbols, each drawn for one square size in pixels. The geometry is worked out
// per size so that straight edges fall on whole pixels.
QImage aboutIcon(int size); // an "i" on a blue disc
QImage settingsIcon(int size); // a light bulb
QImage closeIcon(int size); // a red cross
QImage quitIcon(int size); // a power symbol on an orange disc
QImage arrowLeftIcon(int size);
QImage arrowRightIcon(int size);
