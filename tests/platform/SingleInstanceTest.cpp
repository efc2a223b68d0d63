// SPDX-License-Identifier: MIT
// The single-instance claim, with real processes: each probe takes the claim the way main does
// and exits 4 when it cannot.

#include "ProbeProcess.h"

#include "platform/SingleInstance.h"
#include "support/Preload.h"
#include "support/ThrowawayUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Starts real probes under chosen environments, users and lock path contents, then checks which
// copy runs, which one exits and where the lock file ends up. Data rows name a case; the test slot
// builds its folders and environment, launches probes through ProbeProcess and reads their exit
// code, output and files. Tests that need a second user ask cannotRunAsOtherUsers() first and skip
// with its reason. Tests that keep the session's own runtime folder share one lock path, so they
// need a session where no other copy holds that lock.
constexpr uid_t kOtherUser = kThrowawayUser;
// Throwaway users without an account: this user, and another one on the same machine.
constexpr uid_t kThisUser = 61236;
// Owns the files and folders that must look foreign to kThisUser, so the two numbers have to
// differ.
constexpr uid_t kAnotherUser = kAnotherThrowawayUser;

// Reads the test's own environment, which probes inherit by default. With XDG_RUNTIME_DIR unset it
// would give "/Quillmere.lock", so it is of use only where the session has a runtime folder.
QString runtimeLock()
{
    return QFile::decodeName(qgetenv("XDG_RUNTIME_DIR")) + QStringLiteral("/Quillmere.lock");
}

// Everyone can pass through every folder on the way to `path`.
bool reachableByOthers(const QString &path)
{
    // Starts at the parent, so the last part of the path is not checked itself: for /a/b/probe it
    // looks at /a/b, then /a, and stops at the root. On a folder the execute bit is the right to
    // pass through.
    for (QFileInfo info(QFileInfo(path).absolutePath()); !info.isRoot();
         info = QFileInfo(info.absolutePath())) {
        if (!(info.permissions() & QFileDevice::ExeOther))
            return false;
    }
    return true;
}

// The name the lock had in the shared temporary folder, which any user could take first.
QString oldSharedLockName(uid_t uid)
{
    return QStringLiteral("Quillmere-%1.lock").arg(uid);
}

// The lock has a folder of its own below the cache folder, so the tests can give the two different
// owners and modes.
QString cacheLock(const QString &cacheFolder)
{
    return cacheFolder + QStringLiteral("/Quillmere/Quillmere.lock");
}

// Why probes cannot run as other users here; empty when they can.
QString cannotRunAsOtherUsers()
{
    // Root is needed twice: to start a probe under another uid, and to give files away with chown.
    if (geteuid() != 0)
        return QStringLiteral("needs root to run a copy as a second user");
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        return QStringLiteral("setpriv (util-linux) is not installed");
    // The throwaway users have no rights of their own in the build folder, so every folder above
    // the probe must let others through or they could not execute it.
    if (!reachableByOthers(QStringLiteral(QUILLMERE_PROBE)))
        return QStringLiteral("the build folder is closed to other users");
    return QString();
}

// A command prefix for ProbeProcess. The group gets the same number as the user, and
// --clear-groups drops the supplementary groups of root, which could otherwise open folders the
// user should be kept out of. The "--" ends setpriv's own options, so what follows is taken as the
// program. setpriv replaces itself with that program, so the exit code seen is the probe's.
QStringList asUser(uid_t uid)
{
    return {QStandardPaths::findExecutable(QStringLiteral("setpriv")),
            QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(uid),
            QStringLiteral("--clear-groups"), QStringLiteral("--")};
}

// lchown changes a link itself and not what it points to. The link cases depend on that: the link
// belongs to one user and its target to another.
bool chownTo(const QString &path, uid_t uid)
{
    return ::lchown(QFile::encodeName(path).constData(), uid, uid) == 0;
}

// Sets the exact bits, which mkdir and mkpath do not do because the umask cuts theirs. Unlike
// chownTo() it follows a link and changes the target.
bool chmodTo(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The mask drops the file type and keeps the permission bits, so a private folder gives 0700. A
// failed stat gives 0. Links are followed, as in chmodTo().
mode_t modeOf(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A folder every user can pass through, holding a home owned by the given user, and an
// environment without a runtime folder that points there.
struct ThrowawayHome
{
    // The members below are initialised before this body runs, so base and environment can be used
    // here. Giving the home to another uid needs root. A constructor cannot end a test with
    // QVERIFY, so failures go into ok, which the caller has to check.
    explicit ThrowawayHome(uid_t uid)
    {
        home = QDir(base.path()).filePath(QStringLiteral("home-%1").arg(uid));
        // QTemporaryDir makes its folder for the owner alone, and 0755 lets the other user pass
        // through it to the home. The chain stops at the first step that fails and leaves ok
        // false.
        ok = base.isValid() && chmodTo(base.path(), 0755) && QDir().mkdir(home)
            && chownTo(home, uid) && chmodTo(home, 0700);
        environment.insert(QStringLiteral("HOME"), home);
        // These would be inherited from the user running the tests and lead the probe out of this
        // home. Without them its lock belongs in home/.cache.
        environment.remove(QStringLiteral("XDG_CACHE_HOME"));
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.remove(QStringLiteral("TMPDIR"));
    }

    // The full path is given, so a TMPDIR set for the test run does not move the folder to a place
    // the other user may be unable to enter.
    QTemporaryDir base{QStringLiteral("/tmp/quillmere-users-XXXXXX")};
    QString home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    bool ok = false;
};

} // namespace

// Qt Test runs the slots in the order declared here, and calls a slot ending in _data first to
// fill the rows of the slot it is named after.
class SingleInstanceTest : public QObject
{
    Q_OBJECT

private slots:
    void secondCopyExitsWhileFirstRuns();
    void newCopyRunsAfterFirstEnds_data();
    void newCopyRunsAfterFirstEnds();
    void exactlyOneOfTwentyRuns_data();
    void exactlyOneOfTwentyRuns();
    void whatLockPathHoldsDecides_data();
    void whatLockPathHoldsDecides();
    void withoutRuntimeFolderUsesCacheFolder_data();
    void withoutRuntimeFolderUsesCacheFolder();
    void refusedRuntimeFolderLeavesCacheFolder_data();
    void refusedRuntimeFolderLeavesCacheFolder();
    void runtimeFolderTakingNoFileLeavesCacheFolder_data();
    void runtimeFolderTakingNoFileLeavesCacheFolder();
    void otherUserRunsOwnCopy_data();
    void otherUserRunsOwnCopy();
    void otherUsersFilesBlockNothing();
    void unusableLockFolderIsReported_data();
    void unusableLockFolderIsReported();
};

void SingleInstanceTest::secondCopyExitsWhileFirstRuns()
{
    ProbeProcess first;
    QVERIFY(first.waitUntilRunning());

    ProbeProcess second;
    // False means either that the probe ended without "ready" or that the wait ran out; the exit
    // code checked next tells the two apart.
    QVERIFY(!second.waitUntilRunning());
    QVERIFY(second.endsWith(kExitAnotherCopyRuns));

    // The refused copy must not have disturbed the first one, which still runs and still ends with
    // 0.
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
        // quits() closes the probe's input and expects exit code 0; killed() uses SIGKILL, which
        // leaves the process no chance to tidy up.
        QVERIFY(killed ? first.killed() : first.quits());
    }
    // Neither a copy that quits nor a killed one removes its lock file: what counts is the lock.
    QVERIFY(QFile::exists(runtimeLock()));
    ProbeProcess again;
    QVERIFY(again.waitUntilRunning());
    // Shows that the copy started over the leftover file really holds the claim, and did not
    // merely start because the file was ignored.
    ProbeProcess third;
    QVERIFY(third.endsWith(kExitAnotherCopyRuns));
    QVERIFY(again.quits());
}

void SingleInstanceTest::exactlyOneOfTwentyRuns_data()
{
    QTest::addColumn<bool>("staleLock");
    QTest::addColumn<bool>("runtimeFolder");
    QTest::newRow("no lock") << false << true;
    QTest::newRow("stale lock of a killed copy") << true << true;
    // All twenty make the lock's folder at once.
    QTest::newRow("no runtime folder, no cache folder yet") << false << false;
}

void SingleInstanceTest::exactlyOneOfTwentyRuns()
{
    QFETCH(bool, staleLock);
    QFETCH(bool, runtimeFolder);
    QTemporaryDir temporary;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Neither "new" nor "cache" below it exists, so the probes have to make the whole chain of
    // folders while competing with each other.
    if (!runtimeFolder) {
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"),
                           temporary.filePath(QStringLiteral("new/cache")));
    }
    // The leftover lock is in the session's runtime folder, so this only means something in rows
    // that keep that folder, as the stale row does.
    if (staleLock) {
        ProbeProcess killed;
        QVERIFY(killed.waitUntilRunning());
        QVERIFY(killed.killed());
        QVERIFY(QFile::exists(runtimeLock()));
    }

    std::vector<std::unique_ptr<ProbeProcess>> probes;
    // All probes are started before any is waited for; waiting inside this loop would let the
    // first one win without a contest.
    for (int i = 0; i < 20; ++i)
        probes.push_back(std::make_unique<ProbeProcess>(QStringList(), environment));

    ProbeProcess *running = nullptr;
    // A probe that says "ready" runs on until its input closes, so the winner still holds the
    // claim while the others are checked, wherever it stands in the list. A second "ready" fails
    // at once.
    for (const auto &probe : probes) {
        if (probe->waitUntilRunning()) {
            QVERIFY2(!running, "two copies run at once");
            running = probe.get();
        } else {
            QVERIFY(probe->endsWith(kExitAnotherCopyRuns));
        }
    }
    QVERIFY2(running, "no copy runs");
    // The winner said "ready" perhaps long before the last refusal, so this checks that it
    // outlived all the others.
    QVERIFY(running->running());
    QVERIFY(running->quits());
}

void SingleInstanceTest::whatLockPathHoldsDecides_data()
{
    QTest::addColumn<bool>("inCacheFolder");
    QTest::addColumn<QString>("holds");
    QTest::addColumn<QString>("refusal"); // empty: the copy runs

    // The second text is a key that the test slot turns into a file, folder, link or pipe. The
    // third is the reason expected after the lock's path in the message. The huge pid,
    // 99999999999, is far above 4294967295, so it does not fit in 32 bits.
    const struct
    {
        const char *name;
        const char *holds;
        const char *refusal;
    } cases[] = {
        // What a power cut leaves between making the file and writing into it.
        {"an empty file", "empty", ""},
        {"junk text", "junk", ""},
        {"pid -1", "pid -1", ""},
        {"pid 0", "pid 0", ""},
        {"a huge pid", "pid 99999999999", ""},
        {"a dead process's pid, another host", "dead pid", ""},
        {"a 50 MB file", "50 MB", ""},
        {"a folder", "folder", "it is a folder"},
        {"a link to nothing", "dangling link", "it is a link"},
        {"a link to another user's file", "link to other's", "it is a link"},
        // Opening it for reading would wait for a writer, for good.
        {"a pipe", "pipe", "it is not a regular file"},
    };
    // Each case runs against both places for the lock, so 11 cases give 22 rows. The place is part
    // of the row's name, which keeps the names apart.
    for (const bool inCacheFolder : {false, true}) {
        for (const auto &row : cases)
            QTest::addRow("%s, %s", inCacheFolder ? "cache folder" : "runtime folder", row.name)
                << inCacheFolder << QString::fromLatin1(row.holds)
                << QString::fromLatin1(row.refusal);
    }
}

// Whatever a file at the lock path holds, no live copy holds the lock, so a copy runs. Anything
// that is not a regular file is refused with a word on stderr, and left as it is.
void SingleInstanceTest::whatLockPathHoldsDecides()
{
    QFETCH(bool, inCacheFolder);
    QFETCH(QString, holds);
    QFETCH(QString, refusal);

    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString folder = temporary.filePath(QStringLiteral("runtime"));
    if (inCacheFolder) {
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"),
                           temporary.filePath(QStringLiteral("cache")));
        // Takes the folder from cacheLock(), so for the cache rows it is
        // <temporary>/cache/Quillmere and the lock path built below agrees with the helper.
        folder = QFileInfo(cacheLock(temporary.filePath(QStringLiteral("cache")))).absolutePath();
    } else {
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    }
    QVERIFY(QDir().mkpath(folder));
    // mkpath leaves the mode to the umask. With group write left on, the folder itself would be
    // refused and the row would never get as far as the lock's contents.
    QVERIFY(chmodTo(folder, 0700));
    const QString lock = folder + QStringLiteral("/Quillmere.lock");

    QByteArray bytes;
    if (holds == "junk") {
        bytes = "\x01\xffnot a lock at all\n\n";
    } else if (holds.startsWith(QStringLiteral("pid "))) {
        // mid(4) cuts off "pid ", so "pid -1" writes the lines "-1", "Quillmere" and this
        // machine's host name. With the right host, only the number can give the file away as
        // stale.
        bytes = holds.mid(4).toLatin1() + "\nQuillmere\n" + QSysInfo::machineHostName().toLatin1()
            + "\n";
    } else if (holds == "dead pid") {
        QProcess gone;
        gone.start(QStringLiteral("true"), QStringList());
        QVERIFY(gone.waitForStarted());
        // Must be read before waitForFinished(), as QProcess reports 0 once the process has ended.
        // Waiting then makes sure that the pid written below belongs to a process that is gone.
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        bytes = QByteArray::number(pid) + "\nQuillmere\nanother-host\n";
    } else if (holds == "50 MB") {
        // 52428800 digits without a line break, so a reader looking for a first line would get the
        // whole file.
        bytes = QByteArray(50 * 1024 * 1024, '7');
    }
    if (holds == "folder") {
        QVERIFY(QDir().mkdir(lock));
    } else if (holds == "dangling link") {
        // Nothing is ever made at the target, so the link stays dangling.
        QVERIFY(QFile::link(temporary.filePath(QStringLiteral("gone")), lock));
    } else if (holds == "link to other's") {
        const QString others = temporary.filePath(QStringLiteral("others.lock"));
        QVERIFY(writeFileBytes(others, "1\n"));
        // Only root can give a file away. For anyone else the link leads to the user's own file,
        // and the row still holds because the refusal is for being a link.
        if (geteuid() == 0)
            QVERIFY(chownTo(others, kAnotherUser));
        QVERIFY(QFile::link(others, lock));
    } else if (holds == "pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    } else {
        // Covers every kind of regular file, including "empty", for which bytes was never filled.
        QVERIFY(writeFileBytes(lock, bytes));
    }
    const QFileInfo before(lock);

    ProbeProcess first({}, environment);
    if (!refusal.isEmpty()) {
        QVERIFY(first.endsWith(kExitClaimUnusable));
        // Compares the whole output, so any further line would fail too. The folder case must end
        // in "/Quillmere.lock: it is a folder". Passing both values to one arg() call keeps a
        // percent sign in the path from being taken as a placeholder.
        QCOMPARE(QString::fromLocal8Bit(first.output()),
                 QStringLiteral("Quillmere cannot start: cannot use the single-instance lock %1: "
                                "%2\n")
                     .arg(lock, refusal));
        const QFileInfo after(lock);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.exists(), before.exists());
        return;
    }
    QVERIFY(first.waitUntilRunning());
    ProbeProcess second({}, environment);
    QVERIFY(second.endsWith(kExitAnotherCopyRuns));
    // A copy that finds another running says nothing at all; only an unusable lock is worth a
    // message.
    QCOMPARE(second.output(), QByteArray());
    QVERIFY(first.quits());
    // The file stays: by then the path could name another copy's.
    QVERIFY(QFileInfo(lock).isFile());
}

void SingleInstanceTest::withoutRuntimeFolderUsesCacheFolder_data()
{
    QTest::addColumn<QString>("runtimeFolder");
    // Tells an unset variable from one set to an empty text, as both rows have an empty
    // runtimeFolder.
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("cacheHome");
    // Where the lock must end up, which differs from cacheHome when that is empty or relative.
    QTest::addColumn<QString>("cacheFolder");

    // The temporary folder does not exist yet when the rows are made, so they carry placeholders
    // that the test slot fills in.
    const QString cache = QStringLiteral("<temp>/cache");
    const QString homeCache = QStringLiteral("<home>/.cache");
    QTest::newRow("unset") << QString() << false << cache << cache;
    QTest::newRow("empty") << QString() << true << cache << cache;
    QTest::newRow("relative") << QStringLiteral("runtime") << true << cache << cache;
    QTest::newRow("missing folder")
        << QStringLiteral("/nonexistent/runtime") << true << cache << cache;
    QTest::newRow("folder others may write")
        << QStringLiteral("<temp>/open") << true << cache << cache;
    QTest::newRow("no cache home: the home's .cache")
        << QString() << false << QString() << homeCache;
    QTest::newRow("relative cache home: the home's .cache")
        << QString() << false << QStringLiteral("cache") << homeCache;
    // The test slot makes <temp>/link point to <temp>/own. A link is refused as the lock itself,
    // but is fine on the way to it when it leads to the user's own folder.
    QTest::newRow("cache home through a link to the user's own folder")
        << QString() << false << QStringLiteral("<temp>/link") << QStringLiteral("<temp>/link");
}

void SingleInstanceTest::withoutRuntimeFolderUsesCacheFolder()
{
    QFETCH(QString, runtimeFolder);
    QFETCH(bool, set);
    QFETCH(QString, cacheHome);
    QFETCH(QString, cacheFolder);

    QTemporaryDir temporary;
    const QString home = temporary.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));
    QVERIFY(QDir().mkpath(temporary.filePath(QStringLiteral("open"))));
    // Set by chmod because the umask would usually take the write bits for others away, and the
    // row would then test an ordinary folder.
    QVERIFY(chmodTo(temporary.filePath(QStringLiteral("open")), 0777));
    QVERIFY(QDir().mkpath(temporary.filePath(QStringLiteral("own"))));
    QVERIFY(QFile::link(temporary.filePath(QStringLiteral("own")),
                        temporary.filePath(QStringLiteral("link"))));
    // Takes the path by value because replace() changes it in place. A text without placeholders,
    // such as "/nonexistent/runtime", comes back as it was.
    const auto resolve = [&](QString path) {
        return path.replace(QStringLiteral("<temp>"), temporary.path())
            .replace(QStringLiteral("<home>"), home);
    };

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An empty folder stands in for the shared temporary one, so a lock that went there would show
    // up in the isEmpty() check below.
    const QString shared = temporary.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(shared));
    environment.insert(QStringLiteral("TMPDIR"), shared);
    environment.insert(QStringLiteral("HOME"), home);
    if (set)
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), resolve(runtimeFolder));
    else
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (cacheHome.isEmpty())
        environment.remove(QStringLiteral("XDG_CACHE_HOME"));
    else
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), resolve(cacheHome));
    const QString lock = cacheLock(resolve(cacheFolder));

    ProbeProcess first({}, environment);
    QVERIFY(first.waitUntilRunning());
    QVERIFY(QFile::exists(lock));
    // The test did not make this folder, so the mode is the probe's own doing: open to the user
    // and to nobody else.
    QCOMPARE(modeOf(QFileInfo(lock).absolutePath()), mode_t(0700));
    QVERIFY(QDir(shared).isEmpty());
    // Matters for the row that offers this folder as the runtime folder: it must be passed over
    // without leaving a file in it.
    QVERIFY(QDir(temporary.filePath(QStringLiteral("open"))).isEmpty());
    ProbeProcess second({}, environment);
    QVERIFY(second.endsWith(kExitAnotherCopyRuns));
    QVERIFY(first.quits());
    // The lock file outlives an orderly quit in the cache folder too.
    QVERIFY(QFile::exists(lock));
}

void SingleInstanceTest::refusedRuntimeFolderLeavesCacheFolder_data()
{
    QTest::addColumn<bool>("othersFolder");
    // Permission bits of the runtime folder: 0770 lets the group write, and 0500 lets even the
    // owner only read and pass through.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("asRoot");
    // Root writes every folder: only the owner tells it that the folder is not its own.
    QTest::newRow("another user's, as root after su without -") << true << 0700 << true;
    QTest::newRow("the user's own, group-writable") << false << 0770 << false;
    QTest::newRow("the user's own, read-only") << false << 0500 << false;
}

// A runtime folder that is not the user's alone, or that the user cannot write, counts as none:
// the lock goes to the cache folder, and nothing into the runtime folder.
void SingleInstanceTest::refusedRuntimeFolderLeavesCacheFolder()
{
    QFETCH(bool, othersFolder);
    QFETCH(int, mode);
    QFETCH(bool, asRoot);
    if (const QString why = cannotRunAsOtherUsers(); !why.isEmpty())
        QSKIP(qPrintable(why));

    const uid_t user = asRoot ? 0 : kThisUser;
    ThrowawayHome home(user);
    QVERIFY(home.ok);
    const QString runtime = home.base.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkdir(runtime));
    // In the first row the folder goes to kAnotherUser while the probe runs as root; in the others
    // the folder and the probe have the same user.
    QVERIFY(chownTo(runtime, othersFolder ? kAnotherUser : user));
    QVERIFY(chmodTo(runtime, mode_t(mode)));
    home.environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // cannotRunAsOtherUsers() has already made sure that the test runs as root, so a probe for
    // root needs no prefix.
    const QStringList wrapper = asRoot ? QStringList() : asUser(user);

    ProbeProcess first({}, home.environment, wrapper);
    QVERIFY(first.waitUntilRunning());
    QVERIFY(QFile::exists(cacheLock(home.home + QStringLiteral("/.cache"))));
    // Together with the line above: the lock is in the cache folder, and no half-made file was
    // left where it was refused.
    QVERIFY(QDir(runtime).isEmpty());
    // Both copies must reach the same verdict on the runtime folder; if one used it and the other
    // did not, both would run.
    ProbeProcess second({}, home.environment, wrapper);
    QVERIFY(second.endsWith(kExitAnotherCopyRuns));
    QCOMPARE(second.output(), QByteArray());
    QVERIFY(first.quits());
}

void SingleInstanceTest::runtimeFolderTakingNoFileLeavesCacheFolder_data()
{
    // The name of the error, handed to the hook through the environment.
    QTest::addColumn<QString>("error");
    QTest::newRow("out of inodes") << "ENOSPC";
    QTest::newRow("over the quota") << "EDQUOT";
    QTest::newRow("a read-only file system") << "EROFS";
}

// A runtime folder that looks fine but refuses to create the lock file (a preloaded hook fails
// the creation there) counts as none, as a read-only one does. A copy that finds room there again
// later still sees the first one's lock in the cache folder.
void SingleInstanceTest::runtimeFolderTakingNoFileLeavesCacheFolder()
{
    QFETCH(QString, error);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString runtime = temporary.filePath(QStringLiteral("runtime"));
    const QString cache = temporary.filePath(QStringLiteral("cache"));
    QVERIFY(QDir().mkdir(runtime) && chmodTo(runtime, 0700));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    // Copied before the hook's variables go in, so it names the same two folders but lets files be
    // created in both.
    const QProcessEnvironment roomAgain = environment;
    // Each entry has the form NAME=value. The name is the part before the first "=", and the value
    // is all the rest, later "=" signs included: "A=b=c" gives "A" and "b=c".
    for (const QString &variable : preloading(QStringLiteral(FULL_FOLDER_HOOK))
             + QStringList{QStringLiteral("QUILLMERE_FULL_FOLDER=") + runtime,
                           QStringLiteral("QUILLMERE_FULL_ERROR=") + error})
        environment.insert(variable.section(QLatin1Char('='), 0, 0),
                           variable.section(QLatin1Char('='), 1));

    ProbeProcess first({}, environment);
    // Shows what the probe printed when it does not start, since the reason may lie in the
    // preloading.
    QVERIFY2(first.waitUntilRunning(), first.output().constData());
    QVERIFY(QFile::exists(cacheLock(cache)));
    QVERIFY(QDir(runtime).isEmpty());
    ProbeProcess second({}, environment);
    QVERIFY(second.endsWith(kExitAnotherCopyRuns));
    QCOMPARE(second.output(), QByteArray());
    // This copy could create its lock in the runtime folder, which is empty. It has to notice the
    // claim in the cache folder all the same, or two copies would run.
    ProbeProcess withRoom({}, roomAgain);
    QVERIFY(withRoom.endsWith(kExitAnotherCopyRuns));
    QVERIFY(first.running());
    QVERIFY(first.quits());
}

void SingleInstanceTest::otherUserRunsOwnCopy_data()
{
    QTest::addColumn<bool>("firstUsesRuntimeFolder");
    // Has no effect on the first copy; it only decides whether the other user's environment names
    // the same runtime folder.
    QTest::addColumn<bool>("otherGetsFirstsRuntimeFolder");
    QTest::newRow("first user in its runtime folder") << true << false;
    QTest::newRow("both without a runtime folder") << false << false;
    // As after `su`: the other user is handed a runtime folder it may not write to.
    QTest::newRow("other user handed the first one's runtime folder") << true << true;
}

void SingleInstanceTest::otherUserRunsOwnCopy()
{
    QFETCH(bool, firstUsesRuntimeFolder);
    QFETCH(bool, otherGetsFirstsRuntimeFolder);
    if (const QString why = cannotRunAsOtherUsers(); !why.isEmpty())
        QSKIP(qPrintable(why));

    // The first user's runtime folder laid out as /run/user/<uid> is: the parent open to all, the
    // folder the first user's alone. The other user can see it but not write in it.
    QTemporaryDir run(QStringLiteral("/tmp/quillmere-run-XXXXXX"));
    QVERIFY(run.isValid());
    // QTemporaryDir closes its folder to others. Left so, the other user would be stopped here and
    // not at the runtime folder that the test is about.
    QVERIFY(chmodTo(run.path(), 0755));
    const QString runtime = run.filePath(QString::number(getuid()));
    QVERIFY(QDir().mkdir(runtime));
    // The test runs as root by now, so this folder is root's and the throwaway user can neither
    // look into it nor write in it.
    QVERIFY(chmodTo(runtime, 0700));

    ThrowawayHome other(kOtherUser);
    QVERIFY(other.ok);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    QProcessEnvironment otherEnvironment = other.environment;
    // ThrowawayHome has removed the variable, so without this line the other user has no runtime
    // folder at all.
    if (otherGetsFirstsRuntimeFolder)
        otherEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // The first copy then has to use the cache folder of the user who runs the tests, as the rest
    // of its environment is unchanged.
    if (!firstUsesRuntimeFolder)
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));

    ProbeProcess first({}, environment);
    QVERIFY(first.waitUntilRunning());
    if (firstUsesRuntimeFolder)
        QVERIFY(QFile::exists(runtime + QStringLiteral("/Quillmere.lock")));
    // Started while the first copy still runs: the two claims must not meet, as they belong to
    // different users.
    ProbeProcess otherCopy({}, otherEnvironment, asUser(kOtherUser));
    QVERIFY(otherCopy.waitUntilRunning());
    // Holds for all three rows. Even when handed the first user's runtime folder, the other copy
    // keeps its lock in its own home.
    QVERIFY(QFile::exists(cacheLock(other.home + QStringLiteral("/.cache"))));

    // Each user's copy still keeps that user to one copy.
    ProbeProcess secondOther({}, otherEnvironment, asUser(kOtherUser));
    QVERIFY(secondOther.endsWith(kExitAnotherCopyRuns));
    ProbeProcess secondFirst({}, environment);
    QVERIFY(secondFirst.endsWith(kExitAnotherCopyRuns));

    // Both original copies must have come through the refused ones, so each is still there to quit
    // with 0.
    QVERIFY(first.running());
    QVERIFY(otherCopy.quits());
    QVERIFY(first.quits());
}

// Another user takes every name this user's lock had or could have in the shared temporary
// folder first, with a "1" in it, which reads as a lock held by a live process (pid 1).
void SingleInstanceTest::otherUsersFilesBlockNothing()
{
    if (const QString why = cannotRunAsOtherUsers(); !why.isEmpty())
        QSKIP(qPrintable(why));
    ThrowawayHome user(kThisUser);
    QVERIFY(user.ok);

    // Must be declared before the guard, which holds a reference to it and runs when the test is
    // left, also by a failed QVERIFY or a skip.
    QStringList taken;
    const auto removeTaken = qScopeGuard([&taken] {
        for (const QString &path : std::as_const(taken))
            QFile::remove(path);
    });
    for (const QString &name : {oldSharedLockName(kThisUser), QStringLiteral("Quillmere.lock")}) {
        const QString path = QStringLiteral("/tmp/") + name;
        // A file that is already there belongs to someone else, so the test neither overwrites it
        // nor puts it on the list for removal.
        if (QFileInfo::exists(path))
            QSKIP(qPrintable(QStringLiteral("%1 exists already").arg(path)));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Noted as soon as the file exists, so a failure in one of the next steps still gets it
        // removed.
        taken << path;
        QCOMPARE(file.write("1"), qint64(1));
        file.close();
        // With 0644 and a foreign owner, kThisUser can read the "1" but cannot write to the file.
        QVERIFY(chownTo(path, kAnotherUser));
        QVERIFY(chmodTo(path, 0644));
    }

    ProbeProcess first({}, user.environment, asUser(kThisUser));
    // Starting at all shows that the files in /tmp were not taken for a running copy's lock.
    QVERIFY(first.waitUntilRunning());
    QVERIFY(QFile::exists(cacheLock(user.home + QStringLiteral("/.cache"))));
    // Without a runtime folder the user still runs exactly one copy.
    ProbeProcess second({}, user.environment, asUser(kThisUser));
    QVERIFY(second.endsWith(kExitAnotherCopyRuns));
    QVERIFY(first.quits());
}

void SingleInstanceTest::unusableLockFolderIsReported_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("reported");

    // The common start of all messages but the last; each row adds its own reason. The test slot
    // fills in <home> and <base>, which are not known yet.
    const QString folder = QStringLiteral("cannot keep the single-instance lock in "
                                          "<home>/.cache/Quillmere: ");
    QTest::newRow("cache folder is a file") << "cache file" << folder + "Not a directory";
    QTest::newRow("lock folder of another user")
        << "other's folder" << folder + "it belongs to another user";
    QTest::newRow("lock folder a link to another user's folder")
        << "link to other's" << folder + "it belongs to another user";
    QTest::newRow("lock folder others may write")
        << "open folder" << folder + "other users may write in it";
    QTest::newRow("lock folder group-writable")
        << "group folder" << folder + "other users may write in it";
    QTest::newRow("lock folder not writable")
        << "read-only folder" << folder + "it is not writable";
    // The last folder is the user's own, but whoever may change a folder above it could move it
    // away and put another in its place.
    QTest::newRow("cache folder a link into another user's folder that all may write")
        << "cache in other's" << folder + "<base>/shared belongs to another user";
    // The lock's own folder is private here; the fault lies one level up, so the message names
    // that folder.
    QTest::newRow("cache folder group-writable")
        << "group cache" << folder + "other users may write in <home>/.cache";
    // With no home there is no folder to name, so this row has a message of its own.
    QTest::newRow("no home folder")
        << "no home"
        << QStringLiteral("there is no runtime folder and no home folder to keep the "
                          "single-instance lock in");
}

// A lock that cannot be used at all says so on stderr, where a copy that finds another running
// says nothing; nothing of what stands there is changed.
void SingleInstanceTest::unusableLockFolderIsReported()
{
    QFETCH(QString, setup);
    QFETCH(QString, reported);
    if (const QString why = cannotRunAsOtherUsers(); !why.isEmpty())
        QSKIP(qPrintable(why));
    ThrowawayHome user(kThisUser);
    QVERIFY(user.ok);

    const QString cache = user.home + QStringLiteral("/.cache");
    const QString folder = cache + QStringLiteral("/Quillmere");
    // The path whose mode must be the same after the probe has run. A watchedMode of 0 means there
    // is nothing to compare, as in the "no home" case.
    QString watched = folder;
    mode_t watchedMode = 0;
    if (setup == "cache file") {
        QFile file(cache);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(chownTo(cache, kThisUser));
        watched = cache;
        // Nothing sets this mode: a new file gets 0666 less the umask, so 0644 presumes the usual
        // umask of 022.
        watchedMode = 0644;
    } else if (setup == "no home") {
        user.environment.remove(QStringLiteral("HOME"));
    } else if (setup == "cache in other's") {
        const QString shared = user.base.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkdir(shared));
        QVERIFY(chownTo(shared, kAnotherUser));
        QVERIFY(chmodTo(shared, 0777));
        // The link is given to kThisUser below while its target stays another user's, so only a
        // look at where the link leads shows the foreign owner.
        QVERIFY(QFile::link(shared, cache));
        QVERIFY(chownTo(cache, kThisUser));
        watched = shared;
        watchedMode = 0777;
    } else {
        // Made by root, so both folders belong to root at first. The cache folder goes to the user
        // at once, and each branch settles who gets the lock folder.
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(chownTo(cache, kThisUser));
        if (setup == "other's folder") {
            QVERIFY(chownTo(folder, kAnotherUser));
            watchedMode = 0700;
        } else if (setup == "link to other's") {
            const QString elsewhere = user.base.filePath(QStringLiteral("other"));
            // Moves the folder just made out of the way, so that a link can take its name.
            QVERIFY(QDir().rename(folder, elsewhere));
            QVERIFY(chownTo(elsewhere, kAnotherUser));
            QVERIFY(chmodTo(elsewhere, 0777));
            QVERIFY(QFile::link(elsewhere, folder));
            // Changes the link alone. The target keeps kAnotherUser, which is what the probe has
            // to report.
            QVERIFY(chownTo(folder, kThisUser));
            watchedMode = 0777;
        } else if (setup == "open folder") {
            QVERIFY(chownTo(folder, kThisUser));
            watchedMode = 0777;
        } else if (setup == "group folder") {
            QVERIFY(chownTo(folder, kThisUser));
            watchedMode = 0770;
        } else if (setup == "group cache") {
            QVERIFY(chownTo(folder, kThisUser));
            // Only the folder above is opened to the group; the lock folder itself gets 0700 below
            // and would be accepted on its own.
            QVERIFY(chmodTo(cache, 0770));
            watchedMode = 0700;
        } else if (setup == "read-only folder") {
            QVERIFY(chownTo(folder, kThisUser));
            watchedMode = 0500;
        }
        // In the link case this reaches the target, and so does modeOf() in the check at the end.
        QVERIFY(chmodTo(folder, watchedMode));
    }

    ProbeProcess probe({}, user.environment, asUser(kThisUser));
    QVERIFY(!probe.waitUntilRunning());
    // The code for a claim that cannot be used, not the one for another copy running, so a caller
    // can tell the two apart.
    QVERIFY(probe.endsWith(kExitClaimUnusable));
    QCOMPARE(QString::fromLocal8Bit(probe.output()),
             QStringLiteral("Quillmere cannot start: ")
                 + QString(reported)
                       .replace(QStringLiteral("<home>"), user.home)
                       .replace(QStringLiteral("<base>"), user.base.path())
                 + QLatin1Char('\n'));
    // An unusable folder is to be reported and not repaired, so the mode set up above must still
    // be there.
    if (watchedMode)
        QCOMPARE(modeOf(watched), watchedMode);
    // A refusal must leave no lock file behind, not even in a folder the probe could have written
    // to.
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/Quillmere.lock")));
}

// The probes are separate processes without windows, so this test does without a display too.
QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
