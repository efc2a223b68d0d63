// SPDX-License-Identifier: MIT
#include "SymbolIcons.h"

#include "Drawing.h"
#include "Supersampler.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal sqrt2 = 1.4142135623730951;

// The width of the dark edge that keeps a symbol apart from light and dark panels alike.
int edgeWidth(int size)
{
    return std::max(1, size / 16);
}

// A disc with a darker rim of the edge width, filling the whole square.
void drawBadge(QPainter &painter, int size, const QColor &fill, const QColor &rim)
{
    const QPointF centre(size / 2.0, size / 2.0);
    fillShape(painter, circleShape(centre, size / 2.0), rim);
    fillShape(painter, circleShape(centre, size / 2.0 - edgeWidth(size)), fill);
}

} // namespace

QImage aboutIcon(int size)
{
    return renderSquare(size, [size](QPainter &p) {
        drawBadge(p, size, QColor(0x1c, 0x7e, 0xd6), QColor(0x0b, 0x3d, 0x7a));

        const QColor white(0xff, 0xff, 0xff);
        const qreal u = size / 16.0;
        const qreal stem = 2 * std::round(u); // even, so the stem centres on the middle
        const qreal left = (size - stem) / 2;
        const qreal top = std::round(6 * u);
        const qreal bottom = std::round(12 * u);
        const qreal serif = std::max<qreal>(1, std::round(u));
        fillShape(p, rectShape(QRectF(left, top, stem, bottom - top)), white);
        fillShape(p, rectShape(QRectF(left - serif, top, serif, serif)), white); // top serif
        fillShape(p, rectShape(QRectF(left - serif, bottom - serif, stem + 2 * serif, serif)),
                  white); // foot

        const qreal dotBottom = top - std::max<qreal>(1, std::round(u));
        if (size < 24) {
            fillShape(p, rectShape(QRectF(left, dotBottom - stem, stem, stem)), white);
        } else {
            const qreal radius = stem * 0.62;
            fillShape(p, circleShape(QPointF(size / 2.0, dotBottom - radius), radius), white);
        }
    });
}

QImage settingsIcon(int size)
{
    return renderSquare(size, [size](QPainter &p) {
        const qreal u = size / 16.0;
        const int edge = edgeWidth(size);
        const qreal cx = size / 2.0;

        // Glass: a round bulb running down into a neck, as one outline of an arc and two lines.
        const qreal radius = 5.5 * u - edge;
        const QPointF centre(cx, 6 * u);
        const qreal neckBottom = std::round(11 * u);
        const qreal neckHalf = std::round(3 * u) - edge;
        const QRectF bulb(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        QPainterPath glass;
        glass.arcMoveTo(bulb, -50);
        glass.arcTo(bulb, -50, 280);
        glass.lineTo(cx - neckHalf, neckBottom);
        glass.lineTo(cx + neckHalf, neckBottom);
        glass.closeSubpath();
        fillWithEdge(p, glass, QColor(0xff, 0xd4, 0x3b), QColor(0x6b, 0x4a, 0x00), edge,
                     Qt::RoundJoin);

        // Shine on the upper left of the glass.
        if (size >= 24) {
            QPainterPath shine;
            const qreal r = radius * 0.62;
            shine.arcMoveTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 110);
            shine.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 110, 55);
            strokePath(p, shine, QColor(0xff, 0xf8, 0xdb), 1.2 * u);
        } else { // too small for an arc: a glint of two pixels
            fillShape(p, rectShape(QRectF(std::round(4 * u), std::round(4 * u), 1, 2)),
                      QColor(0xff, 0xf8, 0xdb));
        }

        // Screw base: dark bands with a light thread between, and a small contact below.
        const qreal baseHalf = std::round(3 * u);
        const qreal band = std::max<qreal>(1, std::round(u));
        const QColor dark(0x3d, 0x43, 0x4a), light(0xc4, 0xcb, 0xd2);
        qreal y = neckBottom;
        fillShape(p, rectShape(QRectF(cx - baseHalf, y, 2 * baseHalf, 3 * band)), dark);
        fillShape(p, rectShape(QRectF(cx - baseHalf + edge, y + band, 2 * (baseHalf - edge), band)),
                  light);
        y += 3 * band;
        const qreal tipHalf = baseHalf - std::round(u);
        fillShape(p,
                  rectShape(QRectF(cx - tipHalf, y, 2 * tipHalf,
                                   std::max<qreal>(1, std::round(1.5 * u)))),
                  dark);
    });
}

QImage closeIcon(int size)
{
    return renderSquare(size, [size](QPainter &p) {
        const int edge = edgeWidth(size);
        const qreal half = size * 0.1; // half the thickness of a bar
        const qreal reach = size / 2.0 - 0.5 - edge * sqrt2; // outer corner, edge included
        const qreal arm = reach * sqrt2 - half; // along the bar, from the centre
        QPainterPath plus;
        plus.addPolygon(QPolygonF({{half, -arm},
                                   {half, -half},
                                   {arm, -half},
                                   {arm, half},
                                   {half, half},
                                   {half, arm},
                                   {-half, arm},
                                   {-half, half},
                                   {-arm, half},
                                   {-arm, -half},
                                   {-half, -half},
                                   {-half, -arm}}));
        plus.closeSubpath();
        const QPainterPath cross =
            QTransform().translate(size / 2.0, size / 2.0).rotate(45).map(plus);
        fillWithEdge(p, cross, QColor(0xe0, 0x31, 0x31), QColor(0x7a, 0x10, 0x10), edge);
    });
}

QImage quitIcon(int size)
{
    return renderSquare(size, [size](QPainter &p) {
        drawBadge(p, size, QColor(0xe8, 0x59, 0x0c), QColor(0x7d, 0x2c, 0x03));

        const QColor white(0xff, 0xff, 0xff);
        const qreal u = size / 16.0;
        // Bar and ring share one stroke width; the bar sits on whole pixels, so for an odd width
        // the glyph moves half a pixel left of the middle rather than blurring.
        const qreal stroke = std::round(2 * u);
        const qreal left = std::floor((size - stroke) / 2);
        const QPointF centre(left + stroke / 2, 8.5 * u);
        const qreal ring = 4 * u;
        QPainterPath arc;
        const QRectF bounds(centre.x() - ring, centre.y() - ring, 2 * ring, 2 * ring);
        constexpr qreal gap = 52; // degrees either side of the top, clear of the bar
        arc.arcMoveTo(bounds, 90 - gap);
        arc.arcTo(bounds, 90 - gap, -(360 - 2 * gap));
        strokePath(p, arc, white, stroke, Qt::FlatCap);
        const qreal top = std::round(3 * u);
        fillShape(p, rectShape(QRectF(left, top, stroke, std::round(8.5 * u) - top)), white);
    });
}

QImage arrowRightIcon(int size)
{
    return renderSquare(size, [size](QPainter &p) {
        const int edge = edgeWidth(size);
        const int margin = std::max(1, size / 16);
        const qreal mid = size / 2.0;
        const qreal shaftHalf = std::round(size / 8.0);
        const qreal tail = margin + edge;
        const qreal back = std::round(size * 0.5625);
        const qreal tip = size - margin - edge * sqrt2;
        const qreal headHalf = tip - back;
        const QPainterPath arrow = polygonShape({{tail, mid - shaftHalf},
                                                 {back, mid - shaftHalf},
                                                 {back, mid - headHalf},
                                                 {tip, mid},
                                                 {back, mid + headHalf},
                                                 {back, mid + shaftHalf},
                                                 {tail, mid + shaftHalf}});
        fillWithEdge(p, arrow, QColor(0x40, 0xc0, 0x57), QColor(0x1d, 0x5c, 0x25), edge);
    });
}

QImage arrowLeftIcon(int size)
{
    // A true mirror image, pixel for pixel.
    return arrowRightIcon(size).mirrored(true, false);
}
