// SPDX-License-Identifier: MIT
#include "Lettering.h"

#include <QRectF>

namespace {

QRectF around(qreal cx, qreal cy, qreal rx, qreal ry)
{
    return QRectF(cx - rx, cy - ry, 2 * rx, 2 * ry);
}

// Adds one letter with its left outer edge at x and returns its outer width.
qreal addLetter(QPainterPath &path, QPainterPath &dots, QChar letter, qreal x,
                const LetterMetrics &m)
{
    // y grows downwards. The default metrics give h 2.5, base 30.5, xTop 14.5 and capTop 6.5, so
    // strokes 5 wide span exactly 12 to 33 for small letters.
    const qreal h = m.stroke / 2; // from a centre line to the outer edge
    const qreal base = m.baseline - h; // centre line of strokes resting on the baseline
    const qreal xTop = m.baseline - m.xHeight + h;
    const qreal capTop = m.baseline - m.capHeight + h;

    switch (letter.unicode()) {
    case 'Q': {
        const qreal width = m.capHeight * 0.98;
        const qreal rx = width / 2 - h, ry = (base - capTop) / 2;
        const qreal cx = x + width / 2, cy = (base + capTop) / 2;
        path.addEllipse(around(cx, cy, rx, ry));
        // The tail starts inside the bowl and ends below the baseline, as a subpath of its own.
        path.moveTo(cx + rx * 0.18, cy + ry * 0.45);
        path.lineTo(cx + rx * 0.98, m.baseline + m.stroke * 0.5);
        return width;
    }
    case 'u': {
        const qreal width = m.xHeight * 0.86;
        const qreal left = x + h, right = x + width - h;
        const qreal r = (right - left) / 2;
        path.moveTo(left, xTop);
        path.lineTo(left, base - r);
        // Qt measures angles anticlockwise from three o'clock, so this runs from the left through
        // the bottom to the right. It starts where the stem ended, so arcTo adds no joining line.
        path.arcTo(around(left + r, base - r, r, r), 180, 180);
        path.moveTo(right, xTop);
        path.lineTo(right, base);
        return width;
    }
    case 'i':
        path.moveTo(x + h, xTop);
        path.lineTo(x + h, base);
        // The dot goes to the filled path, as it is not a centre line. By default its centre is at
        // y 9 and its radius is 3, slightly more than half the stem.
        dots.addEllipse(around(x + h, xTop - m.stroke * 1.1, h * 1.2, h * 1.2));
        return m.stroke;
    case 'l':
        path.moveTo(x + h, m.baseline - m.capHeight - m.stroke * 0.2 + h);
        path.lineTo(x + h, base);
        return m.stroke;
    case 'm': {
        const qreal width = m.xHeight * 1.42;
        const qreal left = x + h, right = x + width - h, middle = (left + right) / 2;
        const qreal r = (middle - left) / 2;
        path.moveTo(left, xTop);
        path.lineTo(left, base);
        // Starts again on the stem, at the arc's first point; the negative sweep then runs
        // clockwise over the top to the middle stem.
        path.moveTo(left, xTop + r);
        path.arcTo(around(left + r, xTop + r, r, r), 180, -180);
        path.lineTo(middle, base);
        path.moveTo(middle, xTop + r);
        path.arcTo(around(middle + r, xTop + r, r, r), 180, -180);
        path.lineTo(right, base);
        return width;
    }
    case 'e': {
        const qreal width = m.xHeight * 0.92;
        const qreal rx = width / 2 - h, ry = (base - xTop) / 2;
        const qreal cx = x + width / 2, cy = (base + xTop) / 2;
        path.moveTo(cx - rx, cy);
        path.lineTo(cx + rx, cy);
        // Continues from the right end of the bar over the top and round the bottom, stopping 55
        // degrees short of a full turn to leave the opening at the lower right.
        path.arcTo(around(cx, cy, rx, ry), 0, 305);
        return width;
    }
    case 'r': {
        const qreal width = m.xHeight * 0.62;
        const qreal left = x + h;
        const qreal r = (width - m.stroke) * 0.9;
        path.moveTo(left, xTop);
        path.lineTo(left, base);
        path.moveTo(left, xTop + r);
        // Ends at 70 degrees, just past the top, so the arm does not turn down into a second stem.
        path.arcTo(around(left + r, xTop + r, r, r), 180, -110);
        return width;
    }
    // Zero marks an unknown letter; neither path has been touched.
    default: return 0;
    }
}

} // namespace

Lettering lettering(const QString &word, const LetterMetrics &metrics)
{
    Lettering result;
    qreal x = 0;
    for (const QChar letter : word) {
        const qreal letterWidth = addLetter(result.strokes, result.dots, letter, x, metrics);
        // An unknown letter takes up no room, not even the spacing.
        if (letterWidth > 0)
            x += letterWidth + metrics.spacing;
    }
    // Takes off the spacing after the last letter; a word without known letters gets 0, not a
    // negative width.
    result.width = x > 0 ? x - metrics.spacing : 0;
    return result;
}
