// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

#include <functional>

class QPainter;

// Paints a picture in its own pixel units (a painter already scaled to a fine grid) and returns
// it as straight-alpha ARGB32 at the asked size.
//
// The painter draws aliased with opaque colours only; edges get their soft coverage from an
// integer box filter over the fine grid. That keeps every byte independent of the CPU: Qt's
// antialiased and alpha-blending paths pick SIMD routines at run time whose rounding may differ,
// while an aliased opaque fill is a plain copy of one colour.
using Painting = std::function<void(QPainter &painter)>;

QImage renderSupersampled(int width, int height, int samplesPerPixel, const Painting &paint);

// A square picture, with about a thousand fine samples across and at least four per pixel.
QImage renderSquare(int size, const Painting &paint);
