// SPDX-License-Identifier: MIT
// Quit and the termination signals end the event loop with 0 even while a shown window refuses to
// close, as the settings window does (its close hides it).

#include "platform/QuitOnSignal.h"
#include "platform/QuitProgram.h"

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
    QTest::addColumn<bool>("bySignal");
    QTest::newRow("Quit") << false;
    QTest::newRow("SIGTERM") << true;
}

void QuitWithWindowsTest::endsWhateverTheWindowsDo()
{
    QFETCH(bool, bySignal);
    quitOnTerminationSignals(*qApp);
    RefusingWindow first;
    RefusingWindow second;
    first.show();
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));

    QTimer::singleShot(0, qApp, [bySignal] {
        if (bySignal)
            std::raise(SIGTERM);
        else
            quitProgram();
    });
    // A quit that the windows hold up would otherwise never end this loop.
    constexpr int patienceMs = 10000;
    QTimer::singleShot(patienceMs, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
}

QTEST_MAIN(QuitWithWindowsTest)
#include "QuitWithWindowsTest.moc"
