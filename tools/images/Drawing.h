// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// Small drawing steps shared by the pictures. All colours are opaque (see Supersampler.h).

// Fills the shape and draws an edge of the given width just outside it, so the visible edge
// keeps the shape's own size inside.
void fillWithEdge(QPainter &painter, const QPainterPath &shape, const QColor &fill,
                  const QColor &edge, qreal edgeWidth, Qt::PenJoinStyle join = Qt::MiterJoin);

void fillShape(QPainter &painter, const QPainterPath &shape, const QColor &colour);

// A stroke along the path, filled like a shape of its own.
void strokePath(QPainter &painter, const QPainterPath &path, const QColor &colour, qreal width,
                Qt::PenCapStyle cap = Qt::RoundCap, Qt::PenJoinStyle join = Qt::RoundJoin);

QPainterPath rectShape(const QRectF &rect);
QPainterPath circleShape(const QPointF &centre, qreal radius);
QPainterPath polygonShape(std::initializer_list<QPointF> corners);
