// The single-instance claim, with real processes: each probe takes the claim the way main does
// and exits 4 when it cannot.

#include "ProbeProcess.h"

#include "support/ThrowawayUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uid_t kOtherUser = kThrowawayUser;

QString runtimeLock()
{
    return QFile::decodeName(qgetenv("XDG_RUNTIME_DIR")) + QStringLiteral("/Quillmere.lock");
}

// Everyone can pass through every folder on the way to `path`.
bool reachableByOthers(const QString &path)
{
    for (QFileInfo info(QFileInfo(path).absolutePath()); !info.isRoot(); info = QFileInfo(info.absolutePath())) {
        if (!(info.permissions() & QFileDevice::ExeOther))
            return false;
    }
    return true;
}

} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT

private slots:
    void secondCopyExitsWhileFirstRuns();
    void newCopyRunsAfterFirstEnds_data();
    void newCopyRunsAfterFirstEnds();
    void exactlyOneOfTenRuns_data();
    void exactlyOneOfTenRuns();
    void withoutRuntimeFolderUsesTemporaryFolder_data();
    void withoutRuntimeFolderUsesTemporaryFolder();
    void otherUserRunsOwnCopy_data();
    void otherUserRunsOwnCopy();
};

void SingleInstanceTest::secondCopyExitsWhileFirstRuns()
{
    ProbeProcess first;
    QVERIFY(first.waitUntilRunning());

    ProbeProcess second;
    QVERIFY(!second.waitUntilRunning());
    QVERIFY(second.endsWith(4));

    QVERIFY(first.running());
    QVERIFY(first.quits());
}

void SingleInstanceTest::newCopyRunsAfterFirstEnds_data()
{
    QTest::addColumn<bool>("killed");
    QTest::newRow("first copy quit") << false;
    QTest::newRow("first copy killed") << true;
}

void SingleInstanceTest::newCopyRunsAfterFirstEnds()
{
    QFETCH(bool, killed);
    {
        ProbeProcess first;
        QVERIFY(first.waitUntilRunning());
        QVERIFY(killed ? first.killed() : first.quits());
    }
    // A copy that quits removes its lock; a killed one could not, so its lock is still there,
    // naming a dead process.
    QCOMPARE(QFile::exists(runtimeLock()), killed);
    ProbeProcess again;
    QVERIFY(again.waitUntilRunning());
    ProbeProcess third;
    QVERIFY(third.endsWith(4));
    QVERIFY(again.quits());
}

void SingleInstanceTest::exactlyOneOfTenRuns_data()
{
    QTest::addColumn<bool>("staleLock");
    QTest::newRow("no lock") << false;
    QTest::newRow("stale lock of a killed copy") << true;
}

void SingleInstanceTest::exactlyOneOfTenRuns()
{
    QFETCH(bool, staleLock);
    if (staleLock) {
        ProbeProcess killed;
        QVERIFY(killed.waitUntilRunning());
        QVERIFY(killed.killed());
        QVERIFY(QFile::exists(runtimeLock()));
    }

    std::vector<std::unique_ptr<ProbeProcess>> probes;
    for (int i = 0; i < 10; ++i)
        probes.push_back(std::make_unique<ProbeProcess>());

    ProbeProcess *running = nullptr;
    for (const auto &probe : probes) {
        if (probe->waitUntilRunning()) {
            QVERIFY2(!running, "two copies run at once");
            running = probe.get();
        } else {
            QVERIFY(probe->endsWith(4));
        }
    }
    QVERIFY2(running, "no copy runs");
    QVERIFY(running->running());
    QVERIFY(running->quits());
}

void SingleInstanceTest::withoutRuntimeFolderUsesTemporaryFolder_data()
{
    QTest::addColumn<QString>("runtimeFolder");
    QTest::addColumn<bool>("set");
    QTest::newRow("unset") << QString() << false;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("relative") << QStringLiteral("runtime") << true;
    QTest::newRow("missing folder") << QStringLiteral("/nonexistent/runtime") << true;
}

void SingleInstanceTest::withoutRuntimeFolderUsesTemporaryFolder()
{
    QFETCH(QString, runtimeFolder);
    QFETCH(bool, set);

    QTemporaryDir temporary;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    if (set)
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    else
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    const QString lock = temporary.filePath(QStringLiteral("Quillmere-%1.lock").arg(getuid()));

    ProbeProcess first({}, environment);
    QVERIFY(first.waitUntilRunning());
    QVERIFY(QFile::exists(lock));
    ProbeProcess second({}, environment);
    QVERIFY(second.endsWith(4));
    QVERIFY(first.quits());
    QVERIFY(!QFile::exists(lock));
}

void SingleInstanceTest::otherUserRunsOwnCopy_data()
{
    QTest::addColumn<bool>("firstUsesRuntimeFolder");
    QTest::addColumn<bool>("otherGetsFirstsRuntimeFolder");
    QTest::newRow("first user in its runtime folder") << true << false;
    QTest::newRow("both in the shared temporary folder") << false << false;
    // As after `su`: the other user is handed a runtime folder it may not write to.
    QTest::newRow("other user handed the first one's runtime folder") << true << true;
}

void SingleInstanceTest::otherUserRunsOwnCopy()
{
    QFETCH(bool, firstUsesRuntimeFolder);
    QFETCH(bool, otherGetsFirstsRuntimeFolder);
    if (geteuid() != 0)
        QSKIP("needs root to run a copy as a second user");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        QSKIP("setpriv (util-linux) is not installed");
    if (!reachableByOthers(QStringLiteral(QUILLMERE_PROBE)))
        QSKIP("the build folder is closed to other users");

    // A temporary folder like /tmp: everyone may write, no one may remove another's file.
    QTemporaryDir shared(QStringLiteral("/tmp/quillmere-shared-XXXXXX"));
    QVERIFY(shared.isValid());
    QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);

    // The first user's runtime folder laid out as /run/user/<uid> is: the parent open to all, the
    // folder the first user's alone. The other user can see it but not write in it.
    QTemporaryDir run(QStringLiteral("/tmp/quillmere-run-XXXXXX"));
    QVERIFY(run.isValid());
    QCOMPARE(::chmod(QFile::encodeName(run.path()).constData(), 0755), 0);
    const QString runtime = run.filePath(QString::number(getuid()));
    QVERIFY(QDir().mkdir(runtime));
    QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), shared.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    QProcessEnvironment otherEnvironment = environment;
    if (!otherGetsFirstsRuntimeFolder)
        otherEnvironment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!firstUsesRuntimeFolder)
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    const QStringList asOtherUser = {setpriv, QStringLiteral("--reuid=%1").arg(kOtherUser),
                                     QStringLiteral("--regid=%1").arg(kOtherUser),
                                     QStringLiteral("--clear-groups"), QStringLiteral("--")};

    ProbeProcess first({}, environment);
    QVERIFY(first.waitUntilRunning());
    const QString firstLock = firstUsesRuntimeFolder
        ? runtime + QStringLiteral("/Quillmere.lock")
        : shared.filePath(QStringLiteral("Quillmere-%1.lock").arg(getuid()));
    QVERIFY(QFile::exists(firstLock));
    ProbeProcess other({}, otherEnvironment, asOtherUser);
    QVERIFY(other.waitUntilRunning());
    QVERIFY(QFile::exists(shared.filePath(QStringLiteral("Quillmere-%1.lock").arg(kOtherUser))));

    // Each user's copy still keeps that user to one copy.
    ProbeProcess secondOther({}, otherEnvironment, asOtherUser);
    QVERIFY(secondOther.endsWith(4));
    ProbeProcess secondFirst({}, environment);
    QVERIFY(secondFirst.endsWith(4));

    QVERIFY(first.running());
    QVERIFY(other.quits());
    QVERIFY(first.quits());
}

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
