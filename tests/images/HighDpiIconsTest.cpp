// SPDX-License-Identifier: MIT
// On a screen at twice the scale, an icon asked for at 16 px gives its own 32 px image, not the
// 16 px one blown up, and the program's windows see that scale; the About dialog's 128 px icon is
// its 256 px image.

#include "IconNames.h"
#include "ui/HighDpiScaling.h"

#include "ui/AboutDialog.h"

#include <QtTest>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QWindow>

namespace {

// The image of the given size stored in the icon file, as the ico plugin decodes it.
QImage storedImage(const QString &path, int size)
{
    QImageReader reader(path);
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        const QImage image = reader.read();
        if (image.width() == size)
            return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return {};
}

} // namespace

class HighDpiIconsTest : public QObject
{
    Q_OBJECT

private slots:
    void largerImageAtTwiceTheScale_data();
    void largerImageAtTwiceTheScale();
    void aboutDialogIconFromTheLargerImage();
};

void HighDpiIconsTest::largerImageAtTwiceTheScale_data()
{
    QTest::addColumn<QString>("path");
    for (const QString &name : QStringList{kMainIconName} + kSymbolIconNames)
        QTest::newRow(qPrintable(name)) << QStringLiteral("://images/") + name;
}

void HighDpiIconsTest::largerImageAtTwiceTheScale()
{
    QFETCH(QString, path);
    QWindow window;
    window.create();
    QCOMPARE(window.devicePixelRatio(), 2.0);

    const QPixmap pixmap = QIcon(path).pixmap(QSize(16, 16));
    QCOMPARE(pixmap.devicePixelRatio(), 2.0);
    QCOMPARE(pixmap.size(), QSize(32, 32));
    const QImage stored = storedImage(path, 32);
    QVERIFY(!stored.isNull());
    QVERIFY(pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) == stored);
}

void HighDpiIconsTest::aboutDialogIconFromTheLargerImage()
{
    const QString path = QStringLiteral("://images/") + kMainIconName;
    QApplication::setWindowIcon(QIcon(path));
    AboutDialog dialog(nullptr);
    const QPixmap shown =
        dialog.findChild<QLabel *>(QStringLiteral("icon_label"))->pixmap(Qt::ReturnByValue);
    QCOMPARE(shown.devicePixelRatio(), 2.0);
    QCOMPARE(shown.size(), QSize(256, 256));
    const QImage stored = storedImage(path, 256);
    QVERIFY(!stored.isNull());
    QVERIFY(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) == stored);
}

int main(int argc, char *argv[])
{
    // As the program sets them, before the application exists; the screen is at 200 %.
    qputenv("QT_SCALE_FACTOR", "2");
    scaleForHighDpi();
    QApplication app(argc, argv);
    HighDpiIconsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "HighDpiIconsTest.moc"
