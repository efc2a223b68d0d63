// SPDX-License-Identifier: MIT
// Walks through the program in-process the way a user does and checks what the walk leaves
// behind: start-up as main does it, two reading dialogs and an About box with a few steps
// through the text, the settings window shown and hidden, and "Quit". Run under valgrind by the
// leak check, it shows that nothing of the project's stays allocated.

#include "support/VerseDialogView.h"

#include "app/Identity.h"
#include "daily/DailyChoice.h"
#include "daily/ShownVerseLog.h"
#include "platform/DesktopNotifications.h"
#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/ScriptureReading.h"
#include "scripture/Verse.h"
#include "ui/AboutDialog.h"
#include "ui/MainWindow.h"
#include "ui/VerseDialog.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

class ProgramWalkTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void walkThroughTheProgramAndQuit();
    void theWindowDeletesTheWholeTextOnce();

private:
    QTemporaryDir work{QDir::tempPath() + QStringLiteral("/quillmere-walk-XXXXXX")};
};

namespace {

// The widgets that still exist, but for the desktop widget that Qt 5 keeps for itself (by name:
// Qt 6 has no such class).
QStringList remainingWidgets()
{
    QStringList names;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (!widget->inherits("QDesktopWidget"))
            names << QStringLiteral("%1 \"%2\"")
                         .arg(QString::fromLatin1(widget->metaObject()->className()),
                              widget->objectName());
    }
    return names;
}

} // namespace

void ProgramWalkTest::initTestCase()
{
    QVERIFY(work.isValid());
    QVERIFY(QDir::setCurrent(work.path()));
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganizationName));
    QCoreApplication::setOrganizationDomain(QUrl(QString::fromLatin1(kMakerUrl)).host());
    QApplication::setWindowIcon(QIcon(QStringLiteral("://images/main_icon.ico")));
    QApplication::setQuitOnLastWindowClosed(false);
}

void ProgramWalkTest::walkThroughTheProgramAndQuit()
{
    ScriptureReading scripture(QString::fromLatin1(kEmbeddedScripturePath));
    auto *window = new MainWindow(scripture);
    window->setWindowTitle(QCoreApplication::applicationName());
    // On a desktop with a notification server the day's verse goes there through asynchronous
    // calls, which under valgrind may take longer than the rest of the walk: the walk waits for
    // the outcome, so that the notification client is walked whole.
    auto *notifications = window->findChild<DesktopNotifications *>();
    QVERIFY(notifications);
    QSignalSpy delivered(notifications, &DesktopNotifications::delivered);
    QSignalSpy undelivered(notifications, &DesktopNotifications::undelivered);
    window->showMessage();
    QTRY_COMPARE_WITH_TIMEOUT(delivered.count() + undelivered.count(), 1, 60000);

    QVERIFY(QMetaObject::invokeMethod(window, "messageClicked"));
    QVERIFY(QMetaObject::invokeMethod(window, "messageClicked"));
    QVERIFY(QMetaObject::invokeMethod(window, "showAboutDialog"));
    const QList<QPointer<VerseDialog>> readers = openReadingDialogs();
    QCOMPARE(readers.size(), 2);
    const QPointer<AboutDialog> about = window->findChild<AboutDialog *>();
    QVERIFY(about);

    for (const QPointer<VerseDialog> &reader : readers) {
        auto *next = reader->findChild<QPushButton *>(QStringLiteral("next_button"));
        auto *prev = reader->findChild<QPushButton *>(QStringLiteral("prev_button"));
        auto *text = reader->findChild<QLabel *>(QStringLiteral("verse_text"));
        QVERIFY(next && prev && text);
        const QString dayVerse = text->text();
        for (int step = 0; step < 3; ++step)
            next->click();
        QVERIFY(text->text() != dayVerse);
        for (int step = 0; step < 3; ++step)
            prev->click();
        QCOMPARE(text->text(), dayVerse);
    }

    for (const QPointer<VerseDialog> &reader : readers)
        reader->close();
    about->close();
    QTRY_VERIFY(!readers.at(0) && !readers.at(1) && !about);

    window->show();
    QVERIFY(window->isVisible());
    window->hide();
    QVERIFY(!window->isVisible());

    // "Quit" ends the event loop, on whose way out the settings and the log are written.
    auto *quit = window->findChild<QAction *>(QStringLiteral("actionQuit"));
    QVERIFY(quit);
    QTimer::singleShot(0, quit, &QAction::trigger);
    QCOMPARE(QCoreApplication::exec(), 0);

    QFile log(QStringLiteral("data.dat"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll().split(',').value(3).left(8),
             dateString(QDate::currentDate()).toLatin1());
    QVERIFY(QSettings().contains(QStringLiteral("Quillmere/mainwindow/displyTime")));

    delete window;
    QCOMPARE(remainingWidgets(), QStringList());
}

void ProgramWalkTest::theWindowDeletesTheWholeTextOnce()
{
    ScriptureReading scripture(QString::fromLatin1(kEmbeddedScripturePath));
    auto *window = new MainWindow(scripture);
    const QList<Book *> books = window->findChildren<Book *>();
    const QList<Chapter *> chapters = window->findChildren<Chapter *>();
    const QList<Verse *> verses = window->findChildren<Verse *>();
    QCOMPARE(books.size(), 66);
    QCOMPARE(chapters.size(), 1189);
    QCOMPARE(verses.size(), 31102);

    QHash<QObject *, int> deaths;
    QList<QObject *> text;
    text.reserve(books.size() + chapters.size() + verses.size());
    text << QList<QObject *>(books.begin(), books.end())
         << QList<QObject *>(chapters.begin(), chapters.end())
         << QList<QObject *>(verses.begin(), verses.end());
    for (QObject *object : text)
        connect(object, &QObject::destroyed, this, [&deaths](QObject *dead) { ++deaths[dead]; });

    delete window;
    int notOnce = 0;
    for (QObject *object : text)
        notOnce += deaths.value(object) != 1;
    QCOMPARE(notOnce, 0);
    QCOMPARE(deaths.size(), text.size());
    QCOMPARE(remainingWidgets(), QStringList());
}

QTEST_MAIN(ProgramWalkTest)
#include "ProgramWalkTest.moc"
