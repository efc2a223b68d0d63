// SPDX-License-Identifier: MIT
#include "Logo.h"

#include "BookIcon.h"
#include "Drawing.h"
#include "Lettering.h"
#include "Supersampler.h"

#include <QPainter>

#include <cmath>

QImage logoImage()
{
    return renderSupersampled(logoWidth, logoHeight, 16, [](QPainter &p) {
        const LetterMetrics metrics;
        const Lettering text = lettering(QStringLiteral("Quillmere"), metrics);

        const qreal bookSize = logoHeight;
        const qreal gap = 10;
        // Centres book, gap and word as one group. The word is 186.96 wide, so (322 - 40 - 10 -
        // 186.96) / 2 = 42.52 becomes 43, which starts the book on a whole pixel.
        const qreal left = std::round((logoWidth - bookSize - gap - text.width) / 2);

        p.save();
        p.translate(left, 0);
        drawBook(p, bookSize);
        p.restore();

        // A light halo under the dark letters keeps them readable on dark panels too.
        p.save();
        p.translate(left + bookSize + gap, 0);
        const QColor halo(0xff, 0xff, 0xff), ink(0x1f, 0x3d, 0x6b);
        constexpr qreal haloWidth = 1.5;
        // The whole halo goes down before any ink, so it cannot cover a neighbouring letter. The
        // stroke grows from 5 to 8, 1.5 on each side, matching the dots' edge below.
        strokePath(p, text.strokes, halo, metrics.stroke + 2 * haloWidth);
        fillWithEdge(p, text.dots, halo, halo, haloWidth);
        strokePath(p, text.strokes, ink, metrics.stroke);
        fillShape(p, text.dots, ink);
        p.restore();
    });
}
