// SPDX-License-Identifier: MIT
// Kills the real program with SIGKILL while it quits and writes data.dat: at random moments after
// SIGTERM, and at every call of the write that a preloaded hook can stop the program in. After
// every kill, data.dat holds exactly the old log or exactly the new one.

#include "support/LaunchedProgram.h"
#include "support/Preload.h"
#include "support/ProgramFolders.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include <csignal>
#include <ctime>

namespace {

constexpr int kStartTimeoutMs = 120000;
constexpr int kQuitTimeoutMs = 60000;
// Each part kills for about this long; the count of kills follows from the machine's speed.
constexpr qint64 kKillingBudgetMs = 30000;
constexpr unsigned kSeed = 20240307;

const QString kLogName = QStringLiteral("data.dat");

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yy.MM.dd"));
}

// An old log whose first entry is dated today, so that the program takes that entry's verse as
// the day's one: what it writes at quit is then known in advance.
struct OldLog
{
    QString name;
    QByteArray oldBytes;
    QByteArray newBytes;
};

QByteArray olderEntries(int count)
{
    QByteArray entries;
    for (int i = 0; i < count; ++i)
        entries += QByteArray::number(i % 66) + ',' + QByteArray::number(i % 7) + ','
            + QByteArray::number(i % 11) + ",24.0" + QByteArray::number(1 + i % 9) + ".1"
            + QByteArray::number(i % 10) + ';';
    return entries;
}

std::vector<OldLog> oldLogs(const QString &day)
{
    const QByteArray entry = "42,2,7," + day.toLatin1() + ';';
    std::vector<OldLog> logs;
    {
        const QByteArray old = entry + olderEntries(5);
        logs.push_back({QStringLiteral("six entries"), old, entry + old});
    }
    {
        // 30 entries without a final ";": the oldest one goes.
        QByteArray old = entry + olderEntries(29);
        old.chop(1);
        logs.push_back(
            {QStringLiteral("thirty entries"), old, entry + old.left(old.lastIndexOf(';'))});
    }
    {
        // A hand-made item of 4 MB rides along, which keeps the write busy for a while.
        const QByteArray old =
            entry + olderEntries(3) + QByteArray("an old note ").repeated(350000);
        logs.push_back({QStringLiteral("4 MB item"), old, entry + old});
    }
    return logs;
}

enum class LogState { Old, New, Missing, Other };

const char *nameOf(LogState state)
{
    switch (state) {
    case LogState::Old: return "old";
    case LogState::New: return "new";
    case LogState::Missing: return "missing";
    case LogState::Other: break;
    }
    return "neither old nor new";
}

// One start of the program in a folder of its own: working folder with the old log, home, XDG
// folders and runtime folder (so its single-instance lock is its own too).
class Trial
{
public:
    explicit Trial(const OldLog &log)
        : m_log(log)
    {
        QFile file(logPath());
        if (file.open(QIODevice::WriteOnly))
            file.write(log.oldBytes);
    }

    QString path(const char *name) const { return m_folders.path(name); }
    QString logPath() const { return path("work") + QLatin1Char('/') + kLogName; }

    bool start(const QStringList &extraEnvironment = {})
    {
        return program.start({QStringLiteral(QUILLMERE_PROGRAM)},
                             m_folders.environment(extraEnvironment), path("work"), kLogName,
                             path("output"))
            && program.waitUntilRead(kStartTimeoutMs);
    }

    LogState logState() const
    {
        QFile file(logPath());
        if (!file.exists())
            return LogState::Missing;
        if (!file.open(QIODevice::ReadOnly))
            return LogState::Other;
        const QByteArray bytes = file.readAll();
        if (bytes == m_log.oldBytes)
            return LogState::Old;
        if (bytes == m_log.newBytes)
            return LogState::New;
        return LogState::Other;
    }

    // Files the write left behind beside the log.
    int strayFiles() const
    {
        return QDir(path("work")).entryList(QDir::Files | QDir::Hidden | QDir::System).size() - 1;
    }

    // How the program ended and what it printed last.
    QString endNote() const
    {
        return program.describeEnd() + QLatin1Char('\n') + program.outputTail();
    }

    LaunchedProgram program;

private:
    ProgramFolders m_folders;
    OldLog m_log;
};

// The tally of one part: how many kills left which state.
struct Tally
{
    std::map<QString, int> counts;
    int kills = 0;
    int strayFiles = 0;

    void add(const QString &what) { ++counts[what]; }
    QString summary() const
    {
        QStringList parts;
        for (const auto &[what, count] : counts)
            parts << QStringLiteral("%1 %2").arg(count).arg(what);
        return parts.join(QStringLiteral(", "));
    }
};

// The hook's event lines: "N call bytes target".
struct HookEvent
{
    int number;
    QString call;
    long bytes;
    QString target;
};

std::vector<HookEvent> readTrace(const QString &path)
{
    std::vector<HookEvent> events;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return events;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
        if (fields.size() == 4)
            events.push_back({fields[0].toInt(), QString::fromLatin1(fields[1]), fields[2].toLong(),
                              QString::fromLatin1(fields[3])});
    }
    return events;
}

QStringList preloadEnvironment(const QStringList &hookVariables)
{
    return preloading(QStringLiteral(LOG_WRITE_HOOK)) + hookVariables;
}

} // namespace

class QuitKillTest : public QObject
{
    Q_OBJECT

private slots:
    void orderlyQuitWritesTheNewLog_data();
    void orderlyQuitWritesTheNewLog();
    void killsAtRandomMomentsOfTheQuit();
    void killsAtEveryCallOfTheWrite();
};

void QuitKillTest::orderlyQuitWritesTheNewLog_data()
{
    QTest::addColumn<int>("which");
    const std::vector<OldLog> logs = oldLogs(today());
    for (size_t i = 0; i < logs.size(); ++i)
        QTest::newRow(qPrintable(logs[i].name)) << int(i);
}

void QuitKillTest::orderlyQuitWritesTheNewLog()
{
    QFETCH(int, which);
    const QString day = today();
    Trial trial(oldLogs(day)[which]);
    QVERIFY2(trial.start(),
             qPrintable(QStringLiteral("the program did not come up: ") + trial.endNote()));
    trial.program.sendSignal(SIGTERM);
    QVERIFY(trial.program.waitForEnd(kQuitTimeoutMs));
    QVERIFY2(trial.program.exitedWith(0), qPrintable(trial.endNote()));
    if (today() != day)
        QSKIP("the day changed during the run");
    QCOMPARE(nameOf(trial.logState()), nameOf(LogState::New));
    QCOMPARE(trial.strayFiles(), 0);
}

void QuitKillTest::killsAtRandomMomentsOfTheQuit()
{
    // How long the quit takes for each log, so that the delays spread over all of it.
    const std::vector<OldLog> calibrationLogs = oldLogs(today());
    std::vector<qint64> quitMicroseconds;
    for (const OldLog &log : calibrationLogs) {
        Trial trial(log);
        QVERIFY2(trial.start(),
                 qPrintable(QStringLiteral("the program did not come up: ") + trial.endNote()));
        QElapsedTimer timer;
        timer.start();
        trial.program.sendSignal(SIGTERM);
        QVERIFY(trial.program.waitForEnd(kQuitTimeoutMs));
        quitMicroseconds.push_back(std::max<qint64>(timer.nsecsElapsed() / 1000, 1000));
        QVERIFY2(trial.program.exitedWith(0), qPrintable(trial.endNote()));
    }

    std::mt19937 random(kSeed);
    Tally tally;
    QElapsedTimer budget;
    budget.start();
    for (int round = 0; budget.elapsed() < kKillingBudgetMs; ++round) {
        const size_t which = size_t(round) % calibrationLogs.size();
        const QString day = today();
        const OldLog log = oldLogs(day)[which];
        // The log is written early in the quit and the rest is tearing down, so the delays are
        // spread evenly over their orders of magnitude, from 20 us to a little past the end. The
        // first rounds take both ends, far before the write and well after the calibrated end,
        // so that a loaded machine, which gets fewer rounds in, still covers both sides.
        const double shortest = 20.0;
        const double longest = quitMicroseconds[which] * 1.2;
        std::uniform_real_distribution<double> exponent(std::log(shortest), std::log(longest));
        const double drawn = std::exp(exponent(random));
        const auto delayMicroseconds = qint64(round == 0       ? shortest
                                                  : round == 1 ? longest * 2.5
                                                               : drawn);

        Trial trial(log);
        QVERIFY2(trial.start(),
                 qPrintable(QStringLiteral("the program did not come up: ") + trial.endNote()));
        trial.program.sendSignal(SIGTERM);
        const timespec pause{time_t(delayMicroseconds / 1000000),
                             long(delayMicroseconds % 1000000) * 1000};
        nanosleep(&pause, nullptr);
        const bool endedFirst = trial.program.hasEnded();
        if (!endedFirst)
            trial.program.sendSignal(SIGKILL);
        QVERIFY(trial.program.waitForEnd(kQuitTimeoutMs));
        if (today() != day)
            continue;

        const LogState state = trial.logState();
        QVERIFY2(state == LogState::Old || state == LogState::New,
                 qPrintable(QStringLiteral("%1 log after a kill %2 us after SIGTERM: %3")
                                .arg(log.name)
                                .arg(delayMicroseconds)
                                .arg(nameOf(state))));
        if (endedFirst) {
            QVERIFY2(trial.program.exitedWith(0), qPrintable(trial.endNote()));
            QCOMPARE(nameOf(state), nameOf(LogState::New));
            tally.add(QStringLiteral("runs that ended before the kill (new log)"));
            continue;
        }
        ++tally.kills;
        tally.add(QStringLiteral("%1 log").arg(QString::fromLatin1(nameOf(state))));
        tally.strayFiles += trial.strayFiles();
    }
    qInfo("random delays (seed %u): %d kills tried, landing as %s; %d temporary files left "
          "beside the log",
          kSeed, tally.kills, qPrintable(tally.summary()), tally.strayFiles);
    // Outcomes on both sides of the write show that the delays really spanned the quit; kills
    // that land just after the write are the job of the next test, which stops at every call.
    QVERIFY(tally.counts[QStringLiteral("old log")] > 0);
    QVERIFY(tally.counts[QStringLiteral("new log")]
                + tally.counts[QStringLiteral("runs that ended before the kill (new log)")]
            > 0);
}

void QuitKillTest::killsAtEveryCallOfTheWrite()
{
    const std::vector<OldLog> logs = oldLogs(today());
    Tally tally;
    QElapsedTimer budget;
    budget.start();
    for (size_t which = 0; which < logs.size(); ++which) {
        // A run that only records the calls shows where the program can be stopped.
        std::vector<HookEvent> events;
        {
            Trial trial(logs[which]);
            const QString trace = trial.path("trace");
            QVERIFY2(trial.start(preloadEnvironment(
                         {QStringLiteral("QUILLMERE_HOOK_DIR=") + trial.path("work"),
                          QStringLiteral("QUILLMERE_HOOK_TRACE=") + trace})),
                     qPrintable(QStringLiteral("the program did not come up with the hook: ")
                                + trial.endNote()));
            trial.program.sendSignal(SIGTERM);
            QVERIFY(trial.program.waitForEnd(kQuitTimeoutMs));
            QVERIFY2(trial.program.exitedWith(0), qPrintable(trial.endNote()));
            events = readTrace(trace);
        }
        const auto isWrite = [](const HookEvent &event) {
            return event.call == QLatin1String("write");
        };
        const auto rename = std::find_if(events.begin(), events.end(), [](const HookEvent &event) {
            return event.call.startsWith(QLatin1String("rename"));
        });
        QVERIFY2(std::any_of(events.begin(), events.end(), isWrite),
                 "the hook saw no write of the log");
        QVERIFY2(rename != events.end(), "the hook saw no rename onto the log");

        // Where to stop: before and after every call, and inside every write.
        QStringList stops;
        for (const HookEvent &event : events) {
            stops << QStringLiteral("%1:before").arg(event.number)
                  << QStringLiteral("%1:after").arg(event.number);
            if (isWrite(event)) {
                for (const long part : {1L, event.bytes / 2, event.bytes - 1}) {
                    const QString stop =
                        QStringLiteral("%1:partial:%2").arg(event.number).arg(part);
                    if (part > 0 && part < event.bytes && !stops.contains(stop))
                        stops << stop;
                }
            }
        }

        for (const QString &stop : stops) {
            const QString day = today();
            const OldLog log = oldLogs(day)[which];
            Trial trial(log);
            QVERIFY2(trial.start(preloadEnvironment(
                         {QStringLiteral("QUILLMERE_HOOK_DIR=") + trial.path("work"),
                          QStringLiteral("QUILLMERE_HOOK_STOP=") + stop})),
                     qPrintable(QStringLiteral("the program did not come up with the hook: ")
                                + trial.endNote()));
            trial.program.sendSignal(SIGTERM);
            QVERIFY(trial.program.waitForEndOrStop(kQuitTimeoutMs));
            QVERIFY2(trial.program.stopped(),
                     qPrintable(QStringLiteral("%1: the program did not stop at %2 but ended, %3")
                                    .arg(log.name, stop, trial.endNote())));
            trial.program.sendSignal(SIGKILL);
            QVERIFY(trial.program.waitForEnd(kQuitTimeoutMs));
            if (today() != day)
                continue;

            // Up to the rename the old log stands; from then on the new one.
            const int event = stop.section(QLatin1Char(':'), 0, 0).toInt();
            const bool renamed = event > rename->number
                || (event == rename->number && stop.endsWith(QLatin1String(":after")));
            const LogState state = trial.logState();
            const LogState expected = renamed ? LogState::New : LogState::Old;
            const HookEvent &call = events[size_t(event - 1)];
            QVERIFY2(state == expected,
                     qPrintable(QStringLiteral("%1 log, kill at %2 (%3 %4): %5, expected %6")
                                    .arg(log.name, stop, call.call, call.target,
                                         QString::fromLatin1(nameOf(state)),
                                         QString::fromLatin1(nameOf(expected)))));
            ++tally.kills;
            tally.add(QStringLiteral("%1 log").arg(QString::fromLatin1(nameOf(state))));
            tally.strayFiles += trial.strayFiles();
        }
        QStringList calls;
        for (const HookEvent &event : events)
            calls << event.call;
        qInfo("%s: the write makes the calls %s", qPrintable(logs[which].name),
              qPrintable(calls.join(QStringLiteral(", "))));
    }
    qInfo("stops inside the write: %d kills tried in %lld s, landing as %s; %d temporary files "
          "left beside the log",
          tally.kills, budget.elapsed() / 1000, qPrintable(tally.summary()), tally.strayFiles);
}

QTEST_GUILESS_MAIN(QuitKillTest)
#include "QuitKillTest.moc"
