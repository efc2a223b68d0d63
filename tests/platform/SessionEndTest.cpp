// SPDX-License-Identifier: MIT
// The session manager's word to die reaches the application as a Quit event, sent as XSMP's Die
// callback sends it. It must end the event loop with 0, after aboutToQuit, even while a shown
// window refuses to close. The settings window's close hides it and brings back the tray icon,
// a shown window that the toolkit then finds in the way.

#include "platform/SessionEnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace {

class RefusingWindow : public QWidget
{
protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

} // namespace

class SessionEndTest : public QObject
{
    Q_OBJECT

private slots:
    void endsWhateverTheWindowsDo();
};

void SessionEndTest::endsWhateverTheWindowsDo()
{
    quitAtSessionEnd(*qApp);
    RefusingWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int aboutToQuit = 0;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&aboutToQuit] { ++aboutToQuit; });

    QTimer::singleShot(0, qApp, [] {
        QEvent die(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &die);
    });
    // A quit that the windows hold up would otherwise never end this loop.
    constexpr int patienceMs = 10000;
    QTimer::singleShot(patienceMs, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(aboutToQuit, 1);
}

QTEST_MAIN(SessionEndTest)
#include "SessionEndTest.moc"
