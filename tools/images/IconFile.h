// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>

class QImage;

// Writes a Windows icon file holding every image of the list, in the order given. Qt's own ico
// writer stores one image per file, so the container is assembled here.
//
// Images of 256 pixels are stored as PNG, as Windows expects for that size; smaller ones as
// 32-bit BGRA device-independent bitmaps with their AND mask. Every image must be square
// ARGB32 (straight alpha) of at most 256 pixels.
QByteArray encodeIcon(const QList<QImage> &images);
