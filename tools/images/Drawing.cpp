// SPDX-License-Identifier: MIT
#include "Drawing.h"

#include <QPainter>
#include <QPolygonF>

void fillWithEdge(QPainter &painter, const QPainterPath &shape, const QColor &fill,
                  const QColor &edge, qreal edgeWidth, Qt::PenJoinStyle join)
{
    // The pen is centred on the outline; twice the width leaves the asked width outside.
    painter.setPen(QPen(edge, 2 * edgeWidth, Qt::SolidLine, Qt::SquareCap, join));
    // The interior gets the edge colour too, so no gap can show between the stroke and the fill.
    painter.setBrush(edge);
    painter.drawPath(shape);
    // Must come last: it covers the inner half of the stroke. With an edgeWidth of 6 the pen is 12
    // wide and 6 stay visible outside.
    fillShape(painter, shape, fill);
}

void fillShape(QPainter &painter, const QPainterPath &shape, const QColor &colour)
{
    // A pen left by an earlier call would otherwise widen the shape.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(shape);
}

void strokePath(QPainter &painter, const QPainterPath &path, const QColor &colour, qreal width,
                Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    painter.setPen(QPen(colour, width, Qt::SolidLine, cap, join));
    // Without this, drawPath would also fill the path with the brush of an earlier fill.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

QPainterPath rectShape(const QRectF &rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

QPainterPath circleShape(const QPointF &centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath polygonShape(std::initializer_list<QPointF> corners)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QVector<QPointF>(corners)));
    // addPolygon leaves the outline open; closing it gives the first corner a proper join when
    // stroked.
    path.closeSubpath();
    return path;
}
