// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

class QImage;

// The PNG encoding of an ARGB32 image as 8-bit RGBA, not interlaced, with fixed settings and no
// text chunks, so that the same image always gives the same bytes.
QByteArray encodePng(const QImage &image);
