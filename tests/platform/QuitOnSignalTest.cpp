// SPDX-License-Identifier: MIT
// A probe writes its marker file on aboutToQuit, where the program saves its settings and log.
// The termination signals must reach that point and end with exit code 0; SIGKILL cannot.

#include "ProbeProcess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class QuitOnSignalTest : public QObject
{
    Q_OBJECT

private slots:
    void signalQuitsInOrder_data();
    void signalQuitsInOrder();
    void killLeavesNoMarker();
};

void QuitOnSignalTest::signalQuitsInOrder_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void QuitOnSignalTest::signalQuitsInOrder()
{
    QFETCH(int, signalNumber);
    QTemporaryDir folder;
    const QString marker = folder.filePath(QStringLiteral("quit"));

    ProbeProcess probe({marker});
    QVERIFY(probe.waitUntilRunning());
    QCOMPARE(::kill(probe.pid(), signalNumber), 0);
    QVERIFY(probe.endsWith(0));
    QFile written(marker);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("quit\n"));
}

void QuitOnSignalTest::killLeavesNoMarker()
{
    QTemporaryDir folder;
    const QString marker = folder.filePath(QStringLiteral("quit"));

    ProbeProcess probe({marker});
    QVERIFY(probe.waitUntilRunning());
    QVERIFY(probe.killed());
    QVERIFY(!QFile::exists(marker));
}

QTEST_GUILESS_MAIN(QuitOnSignalTest)
#include "QuitOnSignalTest.moc"
