// SPDX-License-Identifier: MIT
#include "BookIcon.h"

#include "Drawing.h"
#include "Supersampler.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>

namespace {

const QColor coverColour(0x24, 0x48, 0x7a);
const QColor coverEdge(0x10, 0x22, 0x3d);
const QColor paperColour(0xfd, 0xf8, 0xea);
const QColor paperShade(0xe6, 0xda, 0xbc);
const QColor inkColour(0x8c, 0x82, 0x6e);
const QColor smallInkColour(0x5c, 0x52,
                            0x40); // small sizes need a firmer page edge on light panels
const QColor ribbonColour(0xc9, 0x2a, 0x2a);

// One page, the left one, in a 256-unit square: a top edge sagging towards the spine, a straight
// outer edge and a bottom edge running down to the spine.
QPainterPath leftPage(qreal dropAtSpine)
{
    QPainterPath page;
    page.moveTo(128, 70 + dropAtSpine);
    page.cubicTo(100, 46, 52, 40, 20, 52);
    page.lineTo(20, 196);
    page.cubicTo(52, 184, 100, 190, 128, 214 + dropAtSpine);
    page.closeSubpath();
    return page;
}

QPainterPath mirrored(const QPainterPath &path)
{
    return QTransform(-1, 0, 0, 1, 256, 0).map(path);
}

QPainterPath bothSides(const QPainterPath &left)
{
    QPainterPath both = left;
    both.addPath(mirrored(left));
    return both;
}

} // namespace

void drawBook(QPainter &p, qreal size)
{
    p.save();
    p.scale(size / 256.0, size / 256.0);
    p.translate(0, -12); // centres the book and its ribbon in the square
    const qreal edge = std::max(6.0, 256.0 / size); // at least one pixel at every size
    const QColor pageEdge = size <= 32 ? smallInkColour : inkColour;

    // Cover, a little larger than the pages and lower at the spine.
    QPainterPath cover;
    cover.moveTo(128, 86);
    cover.cubicTo(96, 66, 40, 62, 6, 70);
    cover.lineTo(6, 214);
    cover.cubicTo(44, 206, 100, 212, 128, 234);
    cover.closeSubpath();
    fillWithEdge(p, bothSides(cover), coverColour, coverEdge, edge, Qt::RoundJoin);

    // The block of pages under the open ones, showing as a shaded band.
    fillShape(p, bothSides(QTransform().translate(-6, 8).map(leftPage(2))), paperShade);
    fillShape(p, bothSides(leftPage(0)), paperColour);
    strokePath(p, bothSides(leftPage(0)), pageEdge, edge * (size <= 32 ? 1.0 : 0.8));

    // The gutter line down the spine.
    QPainterPath gutter;
    gutter.moveTo(128, 72);
    gutter.lineTo(128, 212);
    strokePath(p, gutter, pageEdge, edge, Qt::FlatCap);

    // Lines of text on both pages, where they can still be told apart.
    if (size >= 40) {
        const qreal lineWidth = std::max(7.0, 1.1 * 256.0 / size);
        QPainterPath lines;
        for (int i = 0; i < 6; ++i) {
            const qreal y = 78 + i * 20;
            lines.moveTo(40, y - 6);
            lines.cubicTo(64, y - 14, 92, y - 10, 112, y + 2);
        }
        strokePath(p, bothSides(lines), inkColour, lineWidth, Qt::RoundCap);
    }

    // A ribbon falling out below the spine.
    if (size >= 24) {
        const QPainterPath ribbon =
            polygonShape({{136, 206}, {160, 214}, {160, 252}, {148, 242}, {136, 252}});
        fillWithEdge(p, ribbon, ribbonColour, QColor(0x6e, 0x12, 0x12), edge * 0.8);
    }
    p.restore();
}

QImage bookIcon(int size)
{
    return renderSquare(size, [size](QPainter &p) { drawBook(p, size); });
}
