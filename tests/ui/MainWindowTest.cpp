// SPDX-License-Identifier: MIT
#include "ui/MainWindow.h"
#include "app/Identity.h"
#include "daily/DailyChoice.h"
#include "daily/ShownVerseLog.h"
#include "platform/StartAtLogon.h"
#include "scripture/ScriptureReading.h"
#include "support/VerseDialogView.h"
#include "ui/AboutDialog.h"
#include "ui/SettingsKeys.h"
#include "ui/VerseDialog.h"

#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSystemTrayIcon>

#include <limits>
#include <list>
#include <memory>

// Drives a real MainWindow and its dialogs, and checks tray icon, saved settings, window
// placement, the day's log entry and start at logon through child objects, slots invoked by name
// and stored data. The test runner calls initTestCase once, then init before and cleanup after
// every test function and every data row. The tests share the application's QSettings, the logon
// registration and data.dat in the current directory, so init resets all three and a row can't see
// what the one before it left. Tests that need stored data write it before calling makeWindow,
// because a window has taken it up by the time that call returns. A restart is played by
// destroying one window and making another.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void slotsStandInMetaObjectOrder();
    void startsHiddenInTheTray();
    void actionCloseFollowsTheWindow();
    void iconActivationByReason_data();
    void iconActivationByReason();
    void closeBoxHidesInsteadOfClosing();
    void displayTimeFromSettings_data();
    void displayTimeFromSettings();
    void settingsRoundTrip();
    void shownWindowComesBackWhereItWasMoved();
    void restoredWindowLiesWhollyOnScreen_data();
    void restoredWindowLiesWhollyOnScreen();
    void everyWindowFitsItsScreen_data();
    void everyWindowFitsItsScreen();
    void quitRecordsTheDayAndARestartKeepsIt();
    void readingDialogOpensAtTheDaysVerse_data();
    void readingDialogOpensAtTheDaysVerse();
    void runOnStartupFollowsClicksOnly();

private:
    std::unique_ptr<MainWindow> makeWindow();
    static QString logText();

    // One directory serves the whole run, which is why init deletes the log in it before each
    // test. It is removed with the test object, after cleanup has moved the process out of it.
    QTemporaryDir workingDirectory;
    QString previousDirectory;
    // Each window's text, read as main reads it; they outlive the windows.
    std::list<ScriptureReading> readings;
};

void MainWindowTest::initTestCase()
{
    // The names must be set before the first default-constructed QSettings, which picks its
    // storage by them; init creates one right after this function.
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganizationName));
    // The tests hide and close windows while the runner is still at work, and by default Qt would
    // quit once the last visible one closes.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral("://images/main_icon.ico")));
    QVERIFY(workingDirectory.isValid());
    previousDirectory = QDir::currentPath();
}

void MainWindowTest::init()
{
    QSettings().clear();
    unregisterStartAtLogon();
    QVERIFY(QDir::setCurrent(workingDirectory.path()));
    // The result is ignored on purpose: for the first test, and after any that wrote no log, there
    // is nothing to remove.
    QFile::remove(QStringLiteral("data.dat"));
}

void MainWindowTest::cleanup()
{
    QDir::setCurrent(previousDirectory);
}

std::unique_ptr<MainWindow> MainWindowTest::makeWindow()
{
    // Some tests make a second window while the first still lives. A std::list never moves its
    // elements, so the reference given to the earlier window stays valid when another reading is
    // added; a vector could relocate it.
    readings.emplace_back(QString::fromLatin1(kEmbeddedScripturePath));
    auto window = std::make_unique<MainWindow>(readings.back());
    window->setWindowTitle(QCoreApplication::applicationName());
    return window;
}

// The path is relative, so this reads the log in the directory init made current. A log that is
// absent or can't be opened gives the same empty string as an empty one.
QString MainWindowTest::logText()
{
    QFile file(QStringLiteral("data.dat"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

void MainWindowTest::slotsStandInMetaObjectOrder()
{
    const QMetaObject &meta = MainWindow::staticMetaObject;
    const QList<QPair<QByteArray, QMetaMethod::Access>> expected = {
        {"hide()", QMetaMethod::Public},
        {"show()", QMetaMethod::Public},
        {"showMessage()", QMetaMethod::Public},
        {"loadSettings()", QMetaMethod::Private},
        {"writeSettings()", QMetaMethod::Private},
        {"showAboutDialog()", QMetaMethod::Private},
        {"iconActivated(QSystemTrayIcon::ActivationReason)", QMetaMethod::Private},
        {"messageClicked()", QMetaMethod::Private},
        {"showhide()", QMetaMethod::Private},
        {"startupChanged()", QMetaMethod::Private},
        {"readBooks()", QMetaMethod::Private},
        {"generateRandom()", QMetaMethod::Private},
        {"checkRandom()", QMetaMethod::Private},
    };
    // methodOffset() is the number of inherited methods, so the difference counts what MainWindow
    // itself adds. A signal or invokable method added to the class would also raise it and fail
    // here, before the loop compares by position.
    QCOMPARE(meta.methodCount() - meta.methodOffset(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        QCOMPARE(method.methodSignature(), expected.at(i).first);
        QCOMPARE(method.access(), expected.at(i).second);
        QCOMPARE(method.methodType(), QMetaMethod::Slot);
        QCOMPARE(method.returnType(), int(QMetaType::Void));
    }
    // Parameter names are not part of a signature, so the loop above can't notice a renamed
    // parameter.
    QCOMPARE(meta.method(meta.indexOfSlot("iconActivated(QSystemTrayIcon::ActivationReason)"))
                 .parameterNames(),
             QList<QByteArray>{"reason"});
    // Equal numbers mean that the class declares no property of its own; the inherited ones lie
    // below the offset.
    QCOMPARE(meta.propertyCount(), meta.propertyOffset());
}

void MainWindowTest::startsHiddenInTheTray()
{
    const auto window = makeWindow();
    QVERIFY(!window->isVisible());
    // Qt::Tool consists of several bits and testFlag wants all of them, so an ordinary window or
    // dialog does not pass.
    QVERIFY(window->windowFlags().testFlag(Qt::Tool));
    QCOMPARE(window->windowTitle(), QStringLiteral("Quillmere"));

    auto *trayIcon = window->findChild<QSystemTrayIcon *>();
    QVERIFY(trayIcon);
    QVERIFY(trayIcon->isVisible());
    QStringList entries;
    // The list compares order as well as wording, and a separator would show up in it as an
    // additional entry.
    for (QAction *action : trayIcon->contextMenu()->actions())
        entries << action->text();
    QCOMPARE(entries,
             (QStringList{QStringLiteral("Today verse..."), QStringLiteral("About..."),
                          QStringLiteral("Settings..."), QStringLiteral("Quit")}));
}

// Icons compare by what they draw: two QIcons from one file are different objects.
static QImage drawn(const QIcon &icon)
{
    // Images of different pixel formats compare unequal even when they look the same, so both
    // sides are brought to one format and one size first.
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Follows one round trip: the action shows the window and takes the tray icon away, the button
// hides the window and brings the icon back. The action's text and icon must change along with
// both steps.
void MainWindowTest::actionCloseFollowsTheWindow()
{
    const auto window = makeWindow();
    auto *actionClose = window->findChild<QAction *>(QStringLiteral("actionClose"));
    auto *trayIcon = window->findChild<QSystemTrayIcon *>();
    const QImage settingsIcon = drawn(QIcon(QStringLiteral(":/images/Apps-ktip.ico")));
    const QImage closeIcon = drawn(QIcon(QStringLiteral(":/images/Actions-edit-delete.ico")));
    // Two icons that failed to load would both draw nothing and compare equal, which would make
    // every icon check below pass without meaning.
    QVERIFY(settingsIcon != closeIcon);
    QCOMPARE(drawn(actionClose->icon()), settingsIcon);

    actionClose->trigger();
    QVERIFY(window->isVisible());
    QVERIFY(!trayIcon->isVisible());
    QCOMPARE(actionClose->text(), QStringLiteral("Close..."));
    QCOMPARE(drawn(actionClose->icon()), closeIcon);
    QCOMPARE(window->layout()->sizeConstraint(), QLayout::SetFixedSize);
    // SetFixedSize makes the layout pin both limits to its size hint; equal limits show that this
    // has taken effect on the window and is not just set on the layout.
    QCOMPARE(window->minimumSize(), window->maximumSize());

    window->findChild<QPushButton *>(QStringLiteral("close_button"))->click();
    QVERIFY(!window->isVisible());
    QVERIFY(trayIcon->isVisible());
    QCOMPARE(actionClose->text(), QStringLiteral("Settings..."));
    QCOMPARE(drawn(actionClose->icon()), settingsIcon);
}

void MainWindowTest::iconActivationByReason_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("shown");
    QTest::newRow("single click") << int(QSystemTrayIcon::Trigger) << true;
    QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << true;
    QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << false;
    QTest::newRow("context") << int(QSystemTrayIcon::Context) << false;
    QTest::newRow("unknown") << int(QSystemTrayIcon::Unknown) << false;
}

void MainWindowTest::iconActivationByReason()
{
    QFETCH(int, reason);
    QFETCH(bool, shown);
    const auto window = makeWindow();
    auto *trayIcon = window->findChild<QSystemTrayIcon *>();
    // Emitting the signal stands in for the user's click, which a test can't produce on the
    // system's tray. Window and icon are then expected in opposite states, whichever way the
    // reason goes.
    emit trayIcon->activated(QSystemTrayIcon::ActivationReason(reason));
    QCOMPARE(window->isVisible(), shown);
    QCOMPARE(trayIcon->isVisible(), !shown);
}

void MainWindowTest::closeBoxHidesInsteadOfClosing()
{
    const auto window = makeWindow();
    // A QPointer turns null when its object is deleted, so it reveals a close that destroys the
    // window. In that case the checks after it must not run.
    QPointer<MainWindow> guard(window.get());
    window->show();
    QVERIFY(window->isVisible());
    // close() returns false when the close event was ignored, which is what turns closing into
    // hiding.
    QVERIFY(!window->close());
    QVERIFY(guard);
    QVERIFY(!window->isVisible());
    QVERIFY(window->findChild<QSystemTrayIcon *>()->isVisible());
    QCOMPARE(window->findChild<QAction *>(QStringLiteral("actionClose"))->text(),
             QStringLiteral("Settings..."));
}

void MainWindowTest::displayTimeFromSettings_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<double>("shown");
    // An invalid QVariant means that nothing is stored at all; the test function then skips the
    // write.
    QTest::newRow("absent keeps the form's 10 s") << QVariant() << 10.0;
    QTest::newRow("a number") << QVariant(12.3) << 12.3;
    QTest::newRow("rounded to one decimal") << QVariant(2.26) << 2.3;
    QTest::newRow("above the maximum") << QVariant(250000) << 100000.0;
    QTest::newRow("below the minimum") << QVariant(0.2) << 0.5;
    QTest::newRow("negative") << QVariant(QStringLiteral("-5")) << 0.5;
    // 1e308 is still a finite double, so it is limited to the maximum like 250000. The text "inf"
    // below parses to a number too, but is expected to leave the form's 10 s, as "nan" does.
    QTest::newRow("huge") << QVariant(QStringLiteral("1e308")) << 100000.0;
    QTest::newRow("text") << QVariant(QStringLiteral("ten")) << 10.0;
    QTest::newRow("not a number") << QVariant(QStringLiteral("nan")) << 10.0;
    QTest::newRow("infinite") << QVariant(QStringLiteral("inf")) << 10.0;
}

void MainWindowTest::displayTimeFromSettings()
{
    QFETCH(QVariant, stored);
    QFETCH(double, shown);
    if (stored.isValid())
        QSettings().setValue(QStringLiteral("Quillmere/mainwindow/displyTime"), stored);
    const auto window = makeWindow();
    // QCOMPARE compares doubles with a small relative tolerance, so 2.3 need not match to the last
    // bit.
    QCOMPARE(window->findChild<QDoubleSpinBox *>(QStringLiteral("display_time_box"))->value(),
             shown);
}

void MainWindowTest::settingsRoundTrip()
{
    {
        const auto window = makeWindow();
        window->findChild<QDoubleSpinBox *>(QStringLiteral("display_time_box"))->setValue(42.5);
        // writeSettings is private. Invoking it by name goes through the meta-object, which
        // ignores access, and returns false if the slot is gone or renamed.
        QVERIFY(QMetaObject::invokeMethod(window.get(), "writeSettings"));
    }
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("Quillmere/mainwindow/displyTime")).toDouble(), 42.5);
    QVERIFY(
        !settings.value(QStringLiteral("Quillmere/mainwindow/geometry")).toByteArray().isEmpty());
    QVERIFY(!settings.value(QStringLiteral("Quillmere//mainwindow/state")).toByteArray().isEmpty());

    // The first window was destroyed at the end of its block, so 42.5 can reach this one only
    // through the stored settings.
    const auto window = makeWindow();
    QCOMPARE(window->findChild<QDoubleSpinBox *>(QStringLiteral("display_time_box"))->value(),
             42.5);
}

void MainWindowTest::shownWindowComesBackWhereItWasMoved()
{
    const QPoint place(321, 234);
    QPoint before;
    {
        const auto window = makeWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QPoint first = window->pos();
        window->move(place);
        // A window system may carry out a move later, so the position is polled until it arrives
        // instead of being read once.
        QTRY_COMPARE(window->pos(), place);
        // If the window had come up at this place by itself, finding it there again would prove
        // nothing.
        QVERIFY(first != place);
        before = window->pos();
        QVERIFY(QMetaObject::invokeMethod(window.get(), "writeSettings"));
    }
    const auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QPoint after = window->pos();
    // The distance is the sum of both offsets, leaving room for small frame differences: back at
    // 323,236 makes 2 + 2 = 4 and passes, 324,236 makes 5 and fails.
    QVERIFY2((after - before).manhattanLength() <= 4,
             qPrintable(QStringLiteral("moved to %1,%2, back at %3,%4")
                            .arg(before.x())
                            .arg(before.y())
                            .arg(after.x())
                            .arg(after.y())));
}

// A saved geometry as the toolkit writes it (format 3.0): the frame, the normal geometry, the
// screen, the maximized and full-screen flags, the screen's width and the geometry.
static QByteArray savedGeometry(const QRect &rect)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_0);
    // The stream holds bare values without names or types, so order and width of every field
    // count: a plain int in place of a quint16 would shift all that follows. The fixed stream
    // version keeps the encoding of QRect the same under any Qt.
    stream << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << rect << rect << qint32(0)
           << quint8(0) << quint8(0) << qint32(800) << rect;
    return bytes;
}

// Empty when the window's frame lies wholly on its screen's available area, else where it lies.
static QString offItsScreen(const QWidget *window)
{
    // The available area leaves out space the desktop reserves, such as a taskbar, and the frame
    // includes the title bar, so a window with its title bar pushed off the top is reported too.
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (available.contains(frame))
        return QString();
    return QStringLiteral("the window at %1,%2 %3x%4, the screen %5x%6")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(available.width())
        .arg(available.height());
}

void MainWindowTest::restoredWindowLiesWhollyOnScreen_data()
{
    constexpr int huge = std::numeric_limits<int>::max();
    QTest::addColumn<QRect>("saved");
    QTest::newRow("a size of 2^31-1") << QRect(0, 0, huge, huge);
    // QRect keeps its corners as ints, with right = x + width - 1. Here x is -1073741823, so right
    // is 1073741823: the width is the largest possible while both corners still fit.
    QTest::newRow("a size of 2^31-1, far out") << QRect(-huge / 2, -huge / 2, huge, huge);
    QTest::newRow("far left of the screen") << QRect(-5000, 100, 300, 200);
    QTest::newRow("far below the screen") << QRect(100, 100000, 300, 200);
    QTest::newRow("half over the right edge") << QRect(780, 100, 300, 200);
    QTest::newRow("larger than the screen") << QRect(-10, -10, 5000, 4000);
}

// Whatever the settings say, the window comes up wholly on a screen, at a size that fits it.
void MainWindowTest::restoredWindowLiesWhollyOnScreen()
{
    QFETCH(QRect, saved);
    QSettings().setValue(SettingsKeys::geometry, savedGeometry(saved));
    const auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QString off = offItsScreen(window.get());
    QVERIFY2(off.isEmpty(), qPrintable(off));
}

void MainWindowTest::everyWindowFitsItsScreen_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("the settings window") << "settings";
    QTest::newRow("the reading dialog") << "reading";
    QTest::newRow("the About dialog") << "about";
}

// Each window comes up wholly on its screen. CTest runs this once more on a screen as small as
// 1024 px wide at 200 %, where the reading dialog of the form's size is wider than the screen.
void MainWindowTest::everyWindowFitsItsScreen()
{
    QFETCH(QString, window);
    const auto main = makeWindow();
    // Declared after main, so it is destroyed first and the dialog goes before the window that
    // opened it.
    std::unique_ptr<VerseDialog> reading;
    QWidget *shown = main.get();
    if (window == QLatin1String("settings")) {
        main->show();
    } else if (window == QLatin1String("reading")) {
        QVERIFY(QMetaObject::invokeMethod(main.get(), "messageClicked"));
        // The dialog may open only once events are processed, which QTRY_COMPARE does while it
        // waits.
        QTRY_COMPARE(openReadingDialogs().size(), 1);
        // The test takes ownership here. A dialog left open would still be counted by
        // openReadingDialogs in readingDialogOpensAtTheDaysVerse, which starts by expecting none.
        reading.reset(openReadingDialogs().first().data());
        shown = reading.get();
    } else {
        QVERIFY(QMetaObject::invokeMethod(main.get(), "showAboutDialog"));
        // The About dialog is a child of the main window and is deleted with it, so it needs no
        // owner here.
        shown = main->findChild<AboutDialog *>();
        QVERIFY(shown);
    }
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    const QString off = offItsScreen(shown);
    QVERIFY2(off.isEmpty(), qPrintable(off));
}

void MainWindowTest::quitRecordsTheDayAndARestartKeepsIt()
{
    const QString today = dateString(QDate::currentDate());
    // Each pass is one run of the program: its window ends with the loop body, and the second
    // starts from the log the first one wrote.
    for (int run = 0; run < 2; ++run) {
        const auto window = makeWindow();
        QVERIFY(QMetaObject::invokeMethod(window.get(), "writeSettings"));
    }
    const QStringList entries = logText().split(QLatin1Char(';'));
    // Every entry ends with a semicolon, so "A;A;" splits into A, A and an empty tail. Equal
    // entries mean that the second run kept the day's verse instead of drawing another.
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(0), entries.at(1));
    QCOMPARE(entries.at(2), QString());
    const QStringList fields = entries.at(0).split(QLatin1Char(','));
    QCOMPARE(fields.size(), 4);
    QCOMPARE(fields.at(3), today);
}

void MainWindowTest::readingDialogOpensAtTheDaysVerse_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("a click on the balloon") << "balloon";
    QTest::newRow("'Today verse...' in the tray menu") << "menu";
}

void MainWindowTest::readingDialogOpensAtTheDaysVerse()
{
    QFETCH(QString, way);
    // Today's entry names the day's verse by positions: Psalm 119:105. Chapter and verse told
    // apart: the 105th Psalm has no 119th verse.
    QFile log(QStringLiteral("data.dat"));
    QVERIFY(log.open(QIODevice::WriteOnly));
    // The positions count from zero: 18 is the 19th book, 118 chapter 119 and 104 verse 105, which
    // are the values the boxes must show below.
    log.write(QStringLiteral("18,118,104,%1;").arg(dateString(QDate::currentDate())).toLatin1());
    // Closing flushes the entry to disk, where the window made next has to find it.
    log.close();

    const auto window = makeWindow();
    // With none open beforehand, the single dialog found later must come from the click.
    QVERIFY(openReadingDialogs().isEmpty());
    if (way == QLatin1String("balloon"))
        emit window->findChild<QSystemTrayIcon *>()->messageClicked();
    else
        window->findChild<QAction *>(QStringLiteral("actionToday_verse"))->trigger();
    QTRY_COMPARE(openReadingDialogs().size(), 1);
    const std::unique_ptr<VerseDialog> dialog(openReadingDialogs().first().data());

    const VerseDialogView view(dialog.get());
    // Must come before the view's pointers are used: a failed QVERIFY leaves the function, so a
    // missing control is reported instead of dereferenced.
    QVERIFY(view.isComplete());
    QCOMPARE(view.bookBox->currentText(), QStringLiteral("Psalm"));
    QCOMPARE(view.chapterBox->currentText(), QStringLiteral("119"));
    QCOMPARE(view.verseBox->currentText(), QStringLiteral("105"));
    QCOMPARE(view.verseText->text(),
             QStringLiteral("Thy word is a lamp unto my feet, And light unto my path."));
}

void MainWindowTest::runOnStartupFollowsClicksOnly()
{
    const auto window = makeWindow();
    auto *box = window->findChild<QCheckBox *>(QStringLiteral("run_on_startup"));
    QVERIFY(!box->isChecked());

    // setChecked changes the box without emitting clicked, as loading the state would, so the
    // registration must stay untouched. The box is then cleared again so that the click below
    // turns it on.
    box->setChecked(true);
    QVERIFY(!isStartAtLogonRegistered());
    box->setChecked(false);

    box->click();
    QVERIFY(box->isChecked());
    QVERIFY(isStartAtLogonRegistered());
    // A fresh window shows the box checked although nothing was written by writeSettings, so its
    // state comes from what the click itself stored.
    QVERIFY(makeWindow()->findChild<QCheckBox *>(QStringLiteral("run_on_startup"))->isChecked());

    box->click();
    QVERIFY(!isStartAtLogonRegistered());
    QVERIFY(!makeWindow()->findChild<QCheckBox *>(QStringLiteral("run_on_startup"))->isChecked());
}

// Supplies main(), which creates the QApplication before the test object. The moc output is
// included below because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
