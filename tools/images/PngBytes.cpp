// SPDX-License-Identifier: MIT
#include "PngBytes.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

QByteArray encodePng(const QImage &image)
{
    QImage fixed = image.convertToFormat(QImage::Format_ARGB32);
    // The resolution is written to the file; left alone it would follow the screen, if any.
    constexpr int dotsPerMeterAt96Dpi = 3780;
    fixed.setDotsPerMeterX(dotsPerMeterAt96Dpi);
    fixed.setDotsPerMeterY(dotsPerMeterAt96Dpi);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(100); // Qt's scale: 100 is zlib's best compression
    if (!writer.write(fixed))
        return {};
    return bytes;
}
