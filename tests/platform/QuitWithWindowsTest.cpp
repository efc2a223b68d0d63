// SPDX-License-Identifier: MIT
// Quit, the termination signals and the end of the session end the event loop with 0 even while a
// shown window refuses to close, as the settings window does (its close hides it).

#include "platform/QuitOnSignal.h"
#include "platform/QuitProgram.h"
#include "platform/SessionEnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <csignal>

namespace {

class RefusingWindow : public QWidget
{
protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

} // namespace

class QuitWithWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void endsWhateverTheWindowsDo_data();
    void endsWhateverTheWindowsDo();
};

void QuitWithWindowsTest::endsWhateverTheWindowsDo_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Quit") << "Quit";
    QTest::newRow("SIGTERM") << "SIGTERM";
    // The session manager's word to die, as XSMP's Die callback sends it.
    QTest::newRow("the session's end") << "session end";
}

void QuitWithWindowsTest::endsWhateverTheWindowsDo()
{
    QFETCH(QString, how);
    quitOnTerminationSignals(*qApp);
    quitAtSessionEnd(*qApp);
    RefusingWindow first;
    RefusingWindow second;
    first.show();
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));

    QTimer::singleShot(0, qApp, [how] {
        if (how == "SIGTERM") {
            std::raise(SIGTERM);
        } else if (how == "session end") {
            QEvent die(QEvent::Quit);
            QCoreApplication::sendEvent(qApp, &die);
        } else {
            quitProgram();
        }
    });
    // A quit that the windows hold up would otherwise never end this loop.
    constexpr int patienceMs = 10000;
    QTimer::singleShot(patienceMs, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
}

QTEST_MAIN(QuitWithWindowsTest)
#include "QuitWithWindowsTest.moc"
