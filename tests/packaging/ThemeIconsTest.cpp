// SPDX-License-Identifier: MIT
// The theme icons built for installation are the images of main_icon.ico, pixel for pixel and
// with their transparency, one per size.

#include <QImage>
#include <QImageReader>
#include <QtTest>

class ThemeIconsTest : public QObject
{
    Q_OBJECT

private slots:
    void matchesTheIconFile_data();
    void matchesTheIconFile();
};

void ThemeIconsTest::matchesTheIconFile_data()
{
    QTest::addColumn<int>("size");
    // Each size is its own row, so one missing or wrong icon does not hide the others.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%dx%d", size, size) << size;
}

void ThemeIconsTest::matchesTheIconFile()
{
    QFETCH(int, size);

    QImageReader reader(QStringLiteral(QUILLMERE_MAIN_ICON), "ico");
    QImage original;
    // An .ico file holds several images; the search takes the first whose width and height both
    // match.
    for (int index = 0; index < reader.imageCount() && original.isNull(); ++index) {
        QVERIFY(reader.jumpToImage(index));
        const QImage image = reader.read();
        if (image.width() == size && image.height() == size)
            original = image;
    }
    QVERIFY2(!original.isNull(), "main_icon.ico has no image of this size");

    const QString path =
        QStringLiteral(QUILLMERE_THEME_ICON_DIR "/%1x%1/apps/quillmere.png").arg(size);
    // The single arg(size) above fills both places of "%1", giving for example "48x48".
    const QImage themeIcon(path, "png");
    QVERIFY2(!themeIcon.isNull(), qPrintable(path));
    QCOMPARE(themeIcon.size(), QSize(size, size));
    // Checked before the conversion below, which would give an opaque image an alpha channel.
    QVERIFY(themeIcon.hasAlphaChannel());
    // Images in different formats compare unequal even when their pixels agree, so both are
    // brought to one format.
    QCOMPARE(themeIcon.convertToFormat(QImage::Format_ARGB32),
             original.convertToFormat(QImage::Format_ARGB32));
}

QTEST_GUILESS_MAIN(ThemeIconsTest)
#include "ThemeIconsTest.moc"
