// SPDX-License-Identifier: MIT
// The real program's single-instance lock, taken away while a copy runs or starts: the lock's file
// removed, replaced, or its whole folder removed as a cache cleaner does. Afterwards at most one
// copy runs, and a later start is refused.

#include "platform/SingleInstance.h"
#include "support/LaunchedProgram.h"
#include "support/Preload.h"
#include "support/ProgramFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <memory>

#include <csignal>
#include <sys/stat.h>

namespace {

constexpr int kStartTimeoutMs = 120000;
constexpr int kEndTimeoutMs = 60000;
const QString kLogName = QStringLiteral("data.dat");
const QString kLockTrace = QStringLiteral("QT_LOGGING_RULES=quillmere.lock.debug=true");

// One copy of the program in the shared folders, with its own output file.
class Copy
{
public:
    Copy(const ProgramFolders &folders, const QString &name, const QStringList &environment)
        : m_output(folders.path("work") + QStringLiteral("/../") + name + QStringLiteral(".log"))
    {
        m_started = program.start({QStringLiteral(QUILLMERE_PROGRAM)}, environment,
                                  folders.path("work"), kLogName, m_output);
    }

    // Up when it has read the log, which it does once its window and lock watch are there.
    bool comesUp() { return m_started && program.waitUntilRead(kStartTimeoutMs); }
    bool says(const char *text) { return program.waitForOutput(text, kStartTimeoutMs); }
    bool endsWith(int code)
    {
        if (program.waitForEnd(kEndTimeoutMs) && program.exitedWith(code))
            return true;
        qWarning("the copy %s, not with %d; it said: %s", qPrintable(program.describeEnd()), code,
                 qPrintable(program.outputTail()));
        return false;
    }
    bool quits()
    {
        program.sendSignal(SIGTERM);
        return endsWith(0);
    }
    bool runs() { return !program.hasEnded(); }

    LaunchedProgram program;

private:
    QString m_output;
    bool m_started = false;
};

mode_t modeOf(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class LockTakenAwayTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void runningCopyTakesPathBack_data();
    void runningCopyTakesPathBack();
    void copyThatLostThePathQuits();
    void lockReplacedWhileStarting();

private:
    std::unique_ptr<ProgramFolders> folders;
};

void LockTakenAwayTest::init()
{
    folders = std::make_unique<ProgramFolders>();
    // An entry of another day: the program reads it at start, which shows that it is up.
    QVERIFY(writeFile(folders->path("work") + QLatin1Char('/') + kLogName, "1,2,3,20.01.01;"));
}

void LockTakenAwayTest::runningCopyTakesPathBack_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("the lock file removed") << "remove";
    QTest::newRow("another file moved over the lock") << "replace";
    QTest::newRow("no runtime folder, the whole cache folder removed") << "remove cache";
}

// While one copy runs, its lock's file goes away; the copy takes the path back, so that the next
// start is refused.
void LockTakenAwayTest::runningCopyTakesPathBack()
{
    QFETCH(QString, change);
    const bool inCache = change == "remove cache";
    const QStringList environment = folders->environment(
        {kLockTrace}, inCache ? QStringList{QStringLiteral("XDG_RUNTIME_DIR")} : QStringList());
    const QString lockFolder =
        inCache ? folders->path("cache") + QStringLiteral("/Quillmere") : folders->path("runtime");
    const QString lock = lockFolder + QStringLiteral("/Quillmere.lock");

    Copy first(*folders, QStringLiteral("first"), environment);
    QVERIFY2(first.comesUp(), qPrintable(first.program.outputTail()));
    QVERIFY(QFileInfo(lock).isFile());
    if (change == "remove") {
        QVERIFY(QFile::remove(lock));
    } else if (change == "replace") {
        const QString other = lockFolder + QStringLiteral("/other");
        QVERIFY(writeFile(other, "not a lock\n"));
        QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(lock).constData())
                == 0);
    } else {
        QVERIFY(QDir(folders->path("cache")).removeRecursively());
    }
    QVERIFY2(first.says("lock path taken back"), qPrintable(first.program.outputTail()));

    Copy second(*folders, QStringLiteral("second"), environment);
    QVERIFY(second.endsWith(kExitAnotherCopyRuns));
    QVERIFY(first.runs());
    QVERIFY(QFileInfo(lock).isFile());
    // Made again as private as the first time.
    QCOMPARE(modeOf(lockFolder), mode_t(0700));
    QVERIFY(first.quits());
}

// The running copy is stopped while its lock file is removed, and a second copy starts and takes
// the path. Once the first one goes on, it finds the path held and quits, without removing the
// second's lock file, which refuses a third.
void LockTakenAwayTest::copyThatLostThePathQuits()
{
    const QStringList environment = folders->environment({kLockTrace});
    const QString lock = folders->path("runtime") + QStringLiteral("/Quillmere.lock");
    Copy first(*folders, QStringLiteral("first"), environment);
    QVERIFY(first.comesUp());
    first.program.sendSignal(SIGSTOP);
    QVERIFY(first.program.waitForEndOrStop(kEndTimeoutMs) && first.program.stopped());
    QVERIFY(QFile::remove(lock));

    Copy second(*folders, QStringLiteral("second"), environment);
    QVERIFY(second.comesUp());
    // Stopped too, so that it cannot take back a lock file that the first removes as it quits.
    second.program.sendSignal(SIGSTOP);
    QVERIFY(second.program.waitForEndOrStop(kEndTimeoutMs) && second.program.stopped());
    first.program.sendSignal(SIGCONT);
    QVERIFY(first.says("another copy holds the lock path now"));
    QVERIFY(first.endsWith(0));

    QVERIFY(QFileInfo(lock).isFile());
    Copy third(*folders, QStringLiteral("third"), environment);
    QVERIFY(third.endsWith(kExitAnotherCopyRuns));
    second.program.sendSignal(SIGCONT);
    QVERIFY(second.runs());
    QVERIFY(second.quits());
}

// A copy opens the lock file while the first one runs and takes the lock only after the first has
// quit and the file was removed: the lock it got is on a file no longer at the path. It must see
// that before it runs (a preloaded hook stops it right there), or a third copy would make a new
// file and run beside it.
void LockTakenAwayTest::lockReplacedWhileStarting()
{
    const QStringList environment = folders->environment({kLockTrace});
    const QString lock = folders->path("runtime") + QStringLiteral("/Quillmere.lock");
    Copy first(*folders, QStringLiteral("first"), environment);
    QVERIFY(first.comesUp());

    Copy second(*folders, QStringLiteral("second"),
                folders->environment(
                    QStringList{QStringLiteral("QT_LOGGING_RULES=quillmere.lock.debug=true;"
                                               "quillmere.log.debug=true")}
                    + preloading(QStringLiteral(HELD_LOCK_HOOK))));
    QVERIFY2(second.says("flock held"), qPrintable(second.program.outputTail()));
    QVERIFY(first.quits());
    QVERIFY(QFile::remove(lock));
    second.program.closeInput();
    QVERIFY2(second.program.waitForEndOrStop(kStartTimeoutMs) && second.program.stopped(),
             qPrintable(second.program.outputTail()));

    Copy third(*folders, QStringLiteral("third"), environment);
    QVERIFY(third.endsWith(kExitAnotherCopyRuns));
    second.program.sendSignal(SIGCONT);
    // The first copy read the log too, which the watch on the working folder saw: the second's
    // own trace tells when it is up.
    QVERIFY(second.says("data.dat read"));
    QVERIFY(second.runs());
    QVERIFY(second.quits());
}

QTEST_GUILESS_MAIN(LockTakenAwayTest)
#include "LockTakenAwayTest.moc"
