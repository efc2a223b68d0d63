// SPDX-License-Identifier: MIT
#include "IconFile.h"

#include "PngBytes.h"

#include <QDataStream>
#include <QIODevice>
#include <QImage>

namespace {

constexpr int directoryHeaderSize = 6;
constexpr int directoryEntrySize = 16;
constexpr int bitmapHeaderSize = 40;

// The bitmap form of one image: header, BGRA rows bottom-up, then the 1-bit AND mask (rows
// padded to 32 bits, bottom-up, a set bit where the pixel is fully transparent) for readers
// that ignore alpha.
QByteArray encodeBitmap(const QImage &image)
{
    const int size = image.width();
    const int maskRowBytes = ((size + 31) / 32) * 4;

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(bitmapHeaderSize) << qint32(size)
        << qint32(2 * size) // colour rows and mask rows
        << quint16(1) << quint16(32) // planes, bits per pixel
        << quint32(0) // BI_RGB
        << quint32(size * size * 4 + maskRowBytes * size) // image size
        << qint32(0) << qint32(0) << quint32(0) << quint32(0);

    for (int y = size - 1; y >= 0; --y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < size; ++x)
            out << quint8(qBlue(row[x])) << quint8(qGreen(row[x])) << quint8(qRed(row[x]))
                << quint8(qAlpha(row[x]));
    }
    for (int y = size - 1; y >= 0; --y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        QByteArray mask(maskRowBytes, '\0');
        for (int x = 0; x < size; ++x) {
            if (qAlpha(row[x]) == 0)
                mask[x / 8] = char(quint8(mask[x / 8]) | (0x80 >> (x % 8)));
        }
        out.writeRawData(mask.constData(), mask.size());
    }
    return bytes;
}

} // namespace

QByteArray encodeIcon(const QList<QImage> &images)
{
    QList<QByteArray> payloads;
    for (const QImage &image : images) {
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        payloads.append(argb.width() >= 256 ? encodePng(argb) : encodeBitmap(argb));
    }

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size()); // reserved, type icon, count

    quint32 offset = quint32(directoryHeaderSize + directoryEntrySize * images.size());
    for (int i = 0; i < images.size(); ++i) {
        const int size = images.at(i).width();
        const quint8 sizeByte = size >= 256 ? 0 : quint8(size); // 0 stands for 256
        out << sizeByte << sizeByte << quint8(0) << quint8(0) // no palette, reserved
            << quint16(1) << quint16(32) // planes, bits per pixel
            << quint32(payloads.at(i).size()) << offset;
        offset += quint32(payloads.at(i).size());
    }
    for (const QByteArray &payload : payloads)
        out.writeRawData(payload.constData(), payload.size());
    return bytes;
}
