// SPDX-License-Identifier: MIT
// The About dialog: what it shows, its fixed size taken from its contents, and its life as a
// modeless child of the settings window.

#include "ui/AboutDialog.h"
#include "app/Identity.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <memory>

namespace {

// Tests the About dialog from outside: each test builds real dialogs, and most find labels by
// object name and compare text, pictures or sizes. Name, version and window icon are
// application-wide settings, so a test sets them before it builds the dialog, and init() puts
// known values back before the next one. Small helpers make one-colour pictures, find labels and
// render rich text to see what a reader would see.
QPixmap square(int side, Qt::GlobalColor colour)
{
    QPixmap pixmap(side, side);
    pixmap.fill(colour);
    return pixmap;
}

// Gives nullptr when the dialog holds no QLabel with that object name.
QLabel *label(QWidget *dialog, const char *name)
{
    return dialog->findChild<QLabel *>(QLatin1String(name));
}

// The plain text a rich-text label shows and the point size of its first character.
QPair<QString, qreal> renderedAs(const QString &richText)
{
    QTextDocument document;
    document.setHtml(richText);
    QTextCursor cursor(&document);
    // charFormat() describes the character before the cursor, so the cursor first steps over the
    // character to be measured.
    cursor.movePosition(QTextCursor::NextCharacter);
    return {document.toPlainText(), cursor.charFormat().fontPointSize()};
}

} // namespace

class AboutDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void addsNoSignalsSlotsOrProperties();
    void showsNameAndVersion_data();
    void showsNameAndVersion();
    void showsWindowIconAt128_data();
    void showsWindowIconAt128();
    void showsLogoAndNoDate();
    void sizeFollowsContents_data();
    void sizeFollowsContents();
    void cannotBeResized();
    void isModelessChildOfItsParent();
    void twoOpenAtOnce();
};

// QtTest calls this before every test function and every data row, so a name, version or icon set
// by one cannot leak into the next.
void AboutDialogTest::init()
{
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
    QApplication::setWindowIcon(QIcon(square(256, Qt::blue)));
}

void AboutDialogTest::addsNoSignalsSlotsOrProperties()
{
    const QMetaObject &meta = AboutDialog::staticMetaObject;
    // Without its own Q_OBJECT the class would share QDialog's meta-object, and the superclass
    // found here would be QWidget's.
    QCOMPARE(meta.superClass(), &QDialog::staticMetaObject);
    // The offset is the number of inherited entries, so a count equal to it means the class adds
    // none.
    QCOMPARE(meta.methodCount(), meta.methodOffset());
    QCOMPARE(meta.propertyCount(), meta.propertyOffset());
}

void AboutDialogTest::showsNameAndVersion_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("version");

    QTest::newRow("the program's own") << "Quillmere"
                                       << "1.0.0.0";
    QTest::newRow("another version") << "Quillmere"
                                     << "2.14.0.317";
}

void AboutDialogTest::showsNameAndVersion()
{
    QFETCH(QString, name);
    QFETCH(QString, version);
    QCoreApplication::setApplicationName(name);
    QCoreApplication::setApplicationVersion(version);

    AboutDialog dialog(nullptr);
    QLabel *nameLabel = label(&dialog, "name_label");
    QLabel *versionLabel = label(&dialog, "version_label");
    QVERIFY(nameLabel && versionLabel);
    QCOMPARE(nameLabel->text(),
             QStringLiteral("<span style=\" font-size:24pt;\">%1</span>").arg(name));
    QCOMPARE(versionLabel->text(),
             QStringLiteral("<span style=\" font-size:18pt;\">%1</span>").arg(version));

    // Shown as rich text: the reader sees the bare name and version in their point sizes.
    QCOMPARE(nameLabel->textFormat(), Qt::AutoText);
    QCOMPARE(versionLabel->textFormat(), Qt::AutoText);
    // AutoText lets Qt::mightBeRichText() decide how the text is shown, so that answer is checked
    // as well.
    QVERIFY(Qt::mightBeRichText(nameLabel->text()));
    QCOMPARE(renderedAs(nameLabel->text()), qMakePair(name, 24.0));
    QCOMPARE(renderedAs(versionLabel->text()), qMakePair(version, 18.0));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About..."));
}

void AboutDialogTest::showsWindowIconAt128_data()
{
    QTest::addColumn<QIcon>("windowIcon");
    QTest::addColumn<QImage>("expected");

    // A different colour for each size shows which image the dialog took: only green is right
    // here.
    QIcon sizes;
    sizes.addPixmap(square(16, Qt::red));
    sizes.addPixmap(square(128, Qt::green));
    sizes.addPixmap(square(256, Qt::blue));
    QTest::newRow("the 128 image of several") << sizes << square(128, Qt::green).toImage();
    QTest::newRow("a larger image scaled down")
        << QIcon(square(256, Qt::blue)) << square(128, Qt::blue).toImage();
    // The icon start-up sets, with its own 128 image.
    const QIcon programIcon(QStringLiteral("://images/main_icon.ico"));
    // Without a 128 image of its own, the program icon would not test the choice of an exact size.
    QVERIFY(programIcon.availableSizes().contains(QSize(128, 128)));
    QTest::newRow("the program's icon") << programIcon << programIcon.pixmap(128).toImage();
}

void AboutDialogTest::showsWindowIconAt128()
{
    QFETCH(QIcon, windowIcon);
    QFETCH(QImage, expected);
    QApplication::setWindowIcon(windowIcon);

    AboutDialog dialog(nullptr);
    const QPixmap shown = label(&dialog, "icon_label")->pixmap(Qt::ReturnByValue);
    QCOMPARE(shown.size(), QSize(128, 128));
    QCOMPARE(shown.toImage(), expected);
}

void AboutDialogTest::showsLogoAndNoDate()
{
    AboutDialog dialog(nullptr);
    QLabel *logo = label(&dialog, "date_label");
    QVERIFY(logo);
    // date_label carries the logo as a picture, so its text must be empty.
    QCOMPARE(logo->text(), QString());
    // Both through QPixmap, so that both carry the same pixel format.
    const QImage expected = QPixmap(QStringLiteral(":/images/logo.png")).toImage();
    // A missing resource gives a null image, which would equal the null image of a label without a
    // picture.
    QVERIFY(!expected.isNull());
    QCOMPARE(logo->pixmap(Qt::ReturnByValue).toImage(), expected);
}

void AboutDialogTest::sizeFollowsContents_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("the program's name") << "Quillmere";
    QTest::newRow("a name wider than the form")
        << "Quillmere, a rather longer name than the form was drawn for";
}

void AboutDialogTest::sizeFollowsContents()
{
    QFETCH(QString, name);
    QCoreApplication::setApplicationName(name);

    AboutDialog dialog(nullptr);
    QLabel *nameLabel = label(&dialog, "name_label");
    QCOMPARE(dialog.size(), dialog.sizeHint());
    // Rules out 474 by 219 outright, so a dialog left at that size fails even if its hint were to
    // agree.
    QVERIFY(dialog.size() != QSize(474, 219));
    QVERIFY(dialog.width() >= nameLabel->sizeHint().width());

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Showing polishes the widgets and activates the layout, so the size is compared again.
    QCOMPARE(dialog.size(), dialog.sizeHint());
}

void AboutDialogTest::cannotBeResized()
{
    AboutDialog dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QSize fixed = dialog.size();
    QCOMPARE(dialog.minimumSize(), fixed);
    QCOMPARE(dialog.maximumSize(), fixed);
    // SetFixedSize makes the layout hold minimum and maximum at its size hint, which is why both
    // equal the shown size.
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);

    // The requests try to make the dialog both larger and smaller; events are processed after each
    // one so that a delayed resize would show too.
    for (const QSize &asked : {QSize(800, 600), QSize(120, 80), QSize(474, 219)}) {
        dialog.resize(asked);
        QCoreApplication::processEvents();
        QCOMPARE(dialog.size(), fixed);
    }
}

void AboutDialogTest::isModelessChildOfItsParent()
{
    auto settingsWindow = std::make_unique<QWidget>();
    // On the heap, because closing it or destroying the parent deletes it; the QPointer turns null
    // when that happens.
    QPointer<AboutDialog> dialog = new AboutDialog(settingsWindow.get());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    QCOMPARE(dialog->parentWidget(), settingsWindow.get());
    QVERIFY(dialog->isWindow());
    QVERIFY(!dialog->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(dialog->locale(), QLocale(QLocale::English, QLocale::UnitedStates));

    // An About box still open when the settings window goes is destroyed with it.
    settingsWindow.reset();
    QVERIFY(dialog.isNull());
}

void AboutDialogTest::twoOpenAtOnce()
{
    QWidget settingsWindow;
    QPointer<AboutDialog> first = new AboutDialog(&settingsWindow);
    QPointer<AboutDialog> second = new AboutDialog(&settingsWindow);
    first->show();
    second->show();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    QVERIFY(QTest::qWaitForWindowExposed(second));

    first->findChild<QPushButton *>(QStringLiteral("close_button"))->click();
    // Deletion on close waits for the event loop, so QTRY_VERIFY keeps events running until the
    // pointer is null.
    QTRY_VERIFY(first.isNull());
    QVERIFY(!second.isNull());
    QVERIFY(second->isVisible());

    // The second one is closed through close() instead of its button and must be deleted as well.
    QVERIFY(second->close());
    QTRY_VERIFY(second.isNull());
}

// Widgets and pixmaps need a QApplication, which QTEST_MAIN creates before the test object.
QTEST_MAIN(AboutDialogTest)
#include "AboutDialogTest.moc"
