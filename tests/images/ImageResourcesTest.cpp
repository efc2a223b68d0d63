// SPDX-License-Identifier: MIT
// The compiled-in pictures: every icon decodes through Qt's ico plugin at each of its sizes with
// a real alpha channel, the container holds what Windows expects, and the logo is the PNG the
// About box asks for. Both path forms reach the same entries.

#include "IconNames.h"
#include "support/FileBytes.h"

#include <QtEndian>
#include <QtTest>

#include <QImage>
#include <QImageReader>

namespace {

// Checks the resource pictures in two ways: decoded through Qt's image classes, and read as raw
// ICO and PNG bytes at fixed offsets. Both icon tests take their rows from addIconRows, which
// pairs each path with its expected sizes. These lists also fix the order of the images inside a
// file, since image i is compared with sizes.at(i).
const QList<int> mainIconSizes{256, 128, 96, 64, 48, 32, 24, 16};
const QList<int> symbolSizes{32, 24, 16};

const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);

// Does no bounds check, so callers compare the size of the bytes first. The offset need not be
// aligned.
quint16 le16(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 le32(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The -1 defaults can't be mistaken for values read from a file, which are single bytes from 0 to
// 255.
struct PngHeader
{
    quint32 width = 0;
    quint32 height = 0;
    int bitDepth = -1;
    int colourType = -1;
    int interlace = -1;
};

// The IHDR chunk, which the format requires to come first.
bool readPngHeader(const QByteArray &png, PngHeader *header)
{
    // 33 bytes are the signature (8), the chunk's length (4) and type (4), its 13 bytes of data
    // and its checksum (4). Checking this first keeps every fixed offset below in range.
    if (png.size() < 33 || !png.startsWith(pngSignature) || png.mid(12, 4) != "IHDR"
        || qFromBigEndian<quint32>(png.constData() + 8) != 13)
        return false;
    // The chunk's data starts at 8 + 4 + 4 = 16, and PNG stores its numbers big-endian, unlike the
    // ICO fields.
    header->width = qFromBigEndian<quint32>(png.constData() + 16);
    header->height = qFromBigEndian<quint32>(png.constData() + 20);
    header->bitDepth = quint8(png.at(24));
    header->colourType = quint8(png.at(25));
    header->interlace = quint8(png.at(28));
    return true;
}

// Seven icons under two prefixes give 14 rows for each test that uses this.
void addIconRows()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QList<int>>("sizes");
    for (const QString &prefix : {QStringLiteral(":/images/"), QStringLiteral("://images/")}) {
        QTest::newRow(qPrintable(prefix + kMainIconName))
            << prefix + kMainIconName << mainIconSizes;
        for (const QString &name : kSymbolIconNames)
            QTest::newRow(qPrintable(prefix + name)) << prefix + name << symbolSizes;
    }
}

} // namespace

class ImageResourcesTest : public QObject
{
    Q_OBJECT

private slots:
    void iconsDecodeAtEverySize_data() { addIconRows(); }
    void iconsDecodeAtEverySize();
    void iconContainerHoldsTrueColourImages_data() { addIconRows(); }
    void iconContainerHoldsTrueColourImages();
    void logoIsRgbaNotInterlaced_data();
    void logoIsRgbaNotInterlaced();
    void bothPathFormsGiveSameBytes_data();
    void bothPathFormsGiveSameBytes();
};

void ImageResourcesTest::iconsDecodeAtEverySize()
{
    QFETCH(QString, path);
    QFETCH(QList<int>, sizes);

    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("ico"));
    // Stops the test before the loop when the counts differ, so sizes.at(i) matches an existing
    // image.
    QCOMPARE(reader.imageCount(), sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(),
                 qPrintable(QStringLiteral("image %1: %2").arg(i).arg(reader.errorString())));
        QCOMPARE(image.size(), QSize(sizes.at(i), sizes.at(i)));
        QCOMPARE(image.depth(), 32);
        QVERIFY(image.hasAlphaChannel());

        // A real picture on a see-through ground: both clear and solid pixels occur.
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        bool clear = false, solid = false;
        for (int y = 0; y < argb.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x) {
                clear = clear || qAlpha(row[x]) == 0;
                solid = solid || qAlpha(row[x]) == 255;
            }
        }
        QVERIFY2(clear && solid, qPrintable(QStringLiteral("image %1 has no real alpha").arg(i)));
    }
}

// Reads the icon directory directly: what the ico plugin accepts, Windows may still refuse.
void ImageResourcesTest::iconContainerHoldsTrueColourImages()
{
    QFETCH(QString, path);
    QFETCH(QList<int>, sizes);

    const QByteArray ico = fileBytes(path);
    QVERIFY(ico.size() >= 6);
    QCOMPARE(le16(ico, 0), quint16(0));
    QCOMPARE(le16(ico, 2), quint16(1)); // icon, not cursor
    QCOMPARE(int(le16(ico, 4)), sizes.size());
    // The directory is a 6-byte header and 16 bytes per image: three symbol sizes need 6 + 48 = 54
    // bytes. Entries are read only once they are known to fit.
    QVERIFY(ico.size() >= 6 + 16 * sizes.size());

    for (int i = 0; i < sizes.size(); ++i) {
        const int entry = 6 + 16 * i;
        const int size = sizes.at(i);
        const QString where = QStringLiteral("image %1 (%2 px)").arg(i).arg(size);
        // Width and height take one byte each, so 256 doesn't fit and is stored as 0.
        QCOMPARE(quint8(ico.at(entry)), quint8(size == 256 ? 0 : size));
        QCOMPARE(quint8(ico.at(entry + 1)), quint8(size == 256 ? 0 : size));
        QCOMPARE(quint8(ico.at(entry + 2)), quint8(0)); // no palette
        QCOMPARE(le16(ico, entry + 4), quint16(1)); // planes
        QCOMPARE(le16(ico, entry + 6), quint16(32)); // bits per pixel
        const quint32 length = le32(ico, entry + 8);
        const quint32 offset = le32(ico, entry + 12);
        // An image may not overlap the directory or run past the file. The sum is taken in 64 bits
        // because two large 32-bit values could wrap round to a small one and pass. Afterwards
        // both values fit the int casts below.
        QVERIFY2(offset >= quint32(6 + 16 * sizes.size())
                     && quint64(offset) + length <= quint64(ico.size()),
                 qPrintable(where));
        const QByteArray payload = ico.mid(int(offset), int(length));

        if (size == 256) {
            PngHeader png;
            QVERIFY2(readPngHeader(payload, &png), qPrintable(where + " is not PNG-compressed"));
            QCOMPARE(png.width, 256u);
            QCOMPARE(png.height, 256u);
            QCOMPARE(png.bitDepth, 8);
            QCOMPARE(png.colourType, 6); // RGBA
            // The remaining checks describe bitmap payloads, so the PNG image skips them.
            continue;
        }

        QVERIFY2(!payload.startsWith(pngSignature), qPrintable(where + " should be a bitmap"));
        // Mask rows hold one bit per pixel, padded to whole 32-bit words: 24 px gives 55 / 32 = 1
        // word, 4 bytes, and 48 px gives 79 / 32 = 2 words, 8 bytes.
        const int maskRowBytes = (size + 31) / 32 * 4;
        // Header, colour pixels, then mask: for 16 px, 40 + 1024 + 64 = 1128 bytes. The exact
        // match keeps the pixel loop below inside the payload.
        QCOMPARE(payload.size(), 40 + size * size * 4 + maskRowBytes * size);
        QCOMPARE(le32(payload, 0), 40u); // BITMAPINFOHEADER
        QCOMPARE(int(le32(payload, 4)), size);
        QCOMPARE(int(le32(payload, 8)), 2 * size); // colour rows and mask rows
        QCOMPARE(le16(payload, 12), quint16(1));
        QCOMPARE(le16(payload, 14), quint16(32));
        QCOMPARE(le32(payload, 16), 0u); // uncompressed

        // Readers that ignore alpha use the AND mask: it must mark exactly the clear pixels.
        const int maskStart = 40 + size * size * 4;
        // Colour and mask rows both run from the bottom up, so one row index serves both.
        for (int row = 0; row < size; ++row) {
            for (int x = 0; x < size; ++x) {
                // Alpha is the last of a pixel's four bytes: at 16 px, row 1, x 2 it is byte 40 +
                // 18 * 4 + 3 = 115.
                const quint8 alpha = quint8(payload.at(40 + (row * size + x) * 4 + 3));
                // The leftmost pixel is the highest bit: x 10 is tested in byte 1 of its row with
                // 0x80 >> 2 = 0x20.
                const bool masked =
                    quint8(payload.at(maskStart + row * maskRowBytes + x / 8)) & (0x80 >> (x % 8));
                QVERIFY2(
                    masked == (alpha == 0),
                    qPrintable(where
                               + QStringLiteral(
                                     ": mask disagrees with alpha at row %1 from the bottom, x %2")
                                     .arg(row)
                                     .arg(x)));
            }
        }
    }
}

void ImageResourcesTest::logoIsRgbaNotInterlaced_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("form path") << QStringLiteral(":/images/logo.png");
    QTest::newRow("code path") << QStringLiteral("://images/logo.png");
}

void ImageResourcesTest::logoIsRgbaNotInterlaced()
{
    QFETCH(QString, path);

    PngHeader png;
    // The raw header is read because the decoded QImage doesn't tell whether the file was
    // interlaced.
    QVERIFY(readPngHeader(fileBytes(path), &png));
    QCOMPARE(png.width, 322u);
    QCOMPARE(png.height, 40u);
    QCOMPARE(png.bitDepth, 8);
    QCOMPARE(png.colourType, 6);
    QCOMPARE(png.interlace, 0);

    const QImage logo(path);
    QCOMPARE(logo.size(), QSize(322, 40));
    QVERIFY(logo.hasAlphaChannel());
}

void ImageResourcesTest::bothPathFormsGiveSameBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow(qPrintable(kMainIconName)) << kMainIconName;
    QTest::newRow("logo.png") << QStringLiteral("logo.png");
    for (const QString &name : kSymbolIconNames)
        QTest::newRow(qPrintable(name)) << name;
}

void ImageResourcesTest::bothPathFormsGiveSameBytes()
{
    QFETCH(QString, name);

    const QByteArray single = fileBytes(QStringLiteral(":/images/") + name);
    const QByteArray doubled = fileBytes(QStringLiteral("://images/") + name);
    // Without this, two empty results would compare equal and the test would pass.
    QVERIFY(!single.isEmpty());
    QVERIFY(single == doubled);
}

// QImage and QImageReader need no GUI application, so a core application is enough here.
QTEST_GUILESS_MAIN(ImageResourcesTest)
#include "ImageResourcesTest.moc"
