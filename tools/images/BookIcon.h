// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

class QPainter;

// The program's picture: an open book with a blue cover and a red bookmark, seen from the front.
QImage bookIcon(int size);

// The same drawing at any size inside a painter's coordinates, for the logo.
void drawBook(QPainter &painter, qreal size);
