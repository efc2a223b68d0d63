// SPDX-License-Identifier: MIT
#include "Supersampler.h"

#include <QPainter>

#include <algorithm>

namespace {

// Averages each factor x factor block of premultiplied samples and stores the result with
// straight alpha, rounding to nearest in integer arithmetic.
QImage boxFilter(const QImage &fine, int width, int height, int factor)
{
    QImage result(width, height, QImage::Format_ARGB32);
    const quint32 samples = quint32(factor) * quint32(factor);
    for (int y = 0; y < height; ++y) {
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            quint32 a = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < factor; ++sy) {
                const auto *in =
                    reinterpret_cast<const QRgb *>(fine.constScanLine(y * factor + sy));
                for (int sx = 0; sx < factor; ++sx) {
                    const QRgb p = in[x * factor + sx];
                    a += quint32(qAlpha(p));
                    r += quint32(qRed(p));
                    g += quint32(qGreen(p));
                    b += quint32(qBlue(p));
                }
            }
            if (a == 0) {
                out[x] = 0;
                continue;
            }
            // The colour sums are premultiplied; scaled by 255 over the alpha sum they give the
            // straight colour.
            const int alpha = int((a + samples / 2) / samples);
            const auto channel = [a](quint32 c) {
                return int(std::min<quint32>(255, (c * 255 + a / 2) / a));
            };
            out[x] = qRgba(channel(r), channel(g), channel(b), alpha);
        }
    }
    return result;
}

} // namespace

QImage renderSupersampled(int width, int height, int samplesPerPixel, const Painting &paint)
{
    QImage fine(width * samplesPerPixel, height * samplesPerPixel,
                QImage::Format_ARGB32_Premultiplied);
    fine.fill(Qt::transparent);
    {
        QPainter painter(&fine);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.scale(samplesPerPixel, samplesPerPixel);
        paint(painter);
    }
    return boxFilter(fine, width, height, samplesPerPixel);
}

QImage renderSquare(int size, const Painting &paint)
{
    return renderSupersampled(size, size, std::max(4, 1024 / size), paint);
}
