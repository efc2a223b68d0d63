// SPDX-License-Identifier: MIT
// Start-up seeds the draws from the system's random source: starts of the real program at one
// frozen instant (libfaketime stops the clock) still choose different verses. Seeded from the
// clock, or not at all, every start would draw the same one.

#include "support/LaunchedProgram.h"
#include "support/Preload.h"
#include "support/ProgramFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtTest>

#include <csignal>

namespace {

constexpr int kStartTimeoutMs = 120000;
constexpr int kEndTimeoutMs = 60000;
const QString kLogName = QStringLiteral("data.dat");
const QString kFrozenInstant = QStringLiteral("2027-01-04 12:00:00");

} // namespace

class StartupSeedTest : public QObject
{
    Q_OBJECT

private slots:
    void startsAtOneInstantDrawDifferentVerses();
};

void StartupSeedTest::startsAtOneInstantDrawDifferentVerses()
{
    if (!QFileInfo::exists(QStringLiteral(FAKETIME_LIBRARY)))
        QSKIP("libfaketime is not installed");
    // Two starts agree by chance about once in some thousands of draws; three all agreeing is
    // beyond any run of the suite.
    constexpr int kStarts = 3;
    QSet<QString> verses;
    for (int start = 0; start < kStarts; ++start) {
        // A folder of its own each time, so that no start finds the day's entry of another. Its
        // old entry is of another day and only shows, by its reading, that the program is up.
        ProgramFolders folders;
        const QString log = folders.path("work") + QLatin1Char('/') + kLogName;
        {
            QFile file(log);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("1,2,3,20.01.01;") > 0);
        }
        LaunchedProgram program;
        QVERIFY(program.start(
            {QStringLiteral(QUILLMERE_PROGRAM)},
            folders.environment(preloading(QStringLiteral(FAKETIME_LIBRARY))
                                + QStringList{QStringLiteral("FAKETIME=") + kFrozenInstant,
                                              QStringLiteral("DONT_FAKE_MONOTONIC=1")}),
            folders.path("work"), kLogName, folders.path("output")));
        QVERIFY2(program.waitUntilRead(kStartTimeoutMs), qPrintable(program.outputTail()));
        program.sendSignal(SIGTERM);
        QVERIFY(program.waitForEnd(kEndTimeoutMs) && program.exitedWith(0));

        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString entry = QString::fromLatin1(file.readAll()).section(QLatin1Char(';'), 0, 0);
        // Written at the frozen instant: the clock stood still for every start.
        QCOMPARE(entry.section(QLatin1Char(','), 3), QStringLiteral("27.01.04"));
        verses.insert(entry.section(QLatin1Char(','), 0, 2));
    }
    QVERIFY2(verses.size() > 1,
             qPrintable(QStringLiteral("%1 starts at one instant all chose %2")
                            .arg(kStarts)
                            .arg(*verses.begin())));
}

QTEST_GUILESS_MAIN(StartupSeedTest)
#include "StartupSeedTest.moc"
