// SPDX-License-Identifier: MIT
#include "KillTestLogs.h"
#include "ScriptureFixture.h"

#include "daily/DailyChoice.h"
#include "daily/ShownVerseLog.h"
#include "scripture/Book.h"
#include "support/ThrowawayUser.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>
#include <optional>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class LogFileTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsUtf8();
    void readsThroughLink();
    void readsNothing_data();
    void readsNothing();
    void writesLatin1();
    void replacesLongerContent();
    void writesThroughLink_data();
    void writesThroughLink();
    void plantedLinkIsNotFollowed_data();
    void plantedLinkIsNotFollowed();
    void leavesPathAlone_data();
    void leavesPathAlone();
    void writesInPlaceWhereFolderRefuses_data();
    void writesInPlaceWhereFolderRefuses();
    void roundsLargeLog_data();
    void roundsLargeLog();
    void killDuringWriteLeavesOldOrNew();

private:
    QString pathOf(const QString &name) const { return folder->filePath(name); }
    QString logPath() const { return pathOf(kLogFileName); }

    std::unique_ptr<QTemporaryDir> folder;
};

static const QString today = QStringLiteral("24.03.07");

static void putBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

static QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The bytes of a file that the test made unreadable, read after lending it the permission. The
// "user" flags tell what this process may do, not the mode, and setting them would change it.
static QByteArray bytesOf(const QString &path, QFileDevice::Permissions permissions)
{
    const QFileDevice::Permissions mode =
        permissions & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    QFile::setPermissions(path, mode | QFileDevice::ReadOwner);
    const QByteArray bytes = bytesOf(path);
    QFile::setPermissions(path, mode);
    return bytes;
}

// Everything in the folder, by name: what kind of entry it is and, for files, the bytes.
static QMap<QString, QByteArray> snapshot(const QString &dirPath)
{
    QMap<QString, QByteArray> entries;
    const QFileInfoList infos = QDir(dirPath).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                            | QDir::Hidden | QDir::System);
    for (const QFileInfo &info : infos) {
        QByteArray state;
        if (info.isSymLink())
            state = "link to " + info.symLinkTarget().toUtf8();
        else if (info.isDir())
            state = "folder holding "
                + QDir(info.filePath())
                      .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                      .join(',')
                      .toUtf8();
        else if (info.isFile())
            state = QByteArray::number(int(info.permissions())) + ":"
                + bytesOf(info.filePath(), info.permissions());
        else
            state = "special";
        entries.insert(info.fileName(), state);
    }
    return entries;
}

static constexpr QFileDevice::Permissions kEveryoneReads =
    QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
static constexpr QFileDevice::Permissions kEveryoneWrites =
    kEveryoneReads | QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;

// writeLogFile's result in a child that runs without root's rights (as a throwaway user when the
// test runs as root), with a file size limit that fails every write past it as a full disk
// does (0: none). With a failing write ("N:BYTES", see failing_write_hook.c), the child is a
// program of its own with the hook preloaded. Nothing when the child could not get that far.
static std::optional<bool> writeAsPlainUser(const QString &path, const QString &text,
                                            int fileSizeLimit, const QByteArray &failingWrite = {})
{
    const QByteArray program = LOG_WRITE_ONCE_CHILD;
    const QByteArray pathArgument = QFile::encodeName(path);
    const QByteArray textArgument = text.toLocal8Bit();
    // The sanitizers' runtime refuses a library preloaded before it unless told that it is meant.
    const QByteArray sanitizerOptions = qgetenv("ASAN_OPTIONS")
        + (qEnvironmentVariableIsEmpty("ASAN_OPTIONS") ? "" : ":") + "verify_asan_link_order=0";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        if (fileSizeLimit > 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(3);
        }
        if (failingWrite.isEmpty())
            _exit(becomeThrowawayUser() ? (writeLogFile(path, text) ? 0 : 1) : 3);
        // The program takes the throwaway user's part itself.
        setenv("LD_PRELOAD", FAILING_WRITE_HOOK, 1);
        setenv("QUILLMERE_FAIL_WRITE", failingWrite.constData(), 1);
        setenv("ASAN_OPTIONS", sanitizerOptions.constData(), 1);
        execl(program.constData(), program.constData(), pathArgument.constData(),
              textArgument.constData(), static_cast<char *>(nullptr));
        _exit(3);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

// Hands the file to the throwaway user when the test runs as root, so that it is the writing
// child's own.
static bool giveToPlainUser(const QString &path)
{
    return geteuid() != 0
        || ::lchown(QFile::encodeName(path).constData(), kThrowawayUser, kThrowawayUser) == 0;
}

static ino_t inodeOf(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

void LogFileTest::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void LogFileTest::readsUtf8()
{
    putBytes(logPath(), "1,2,3,24.03.07;\xc3\xa9\xe4\xb8\xad");
    QCOMPARE(readLogFile(logPath()), QStringLiteral("1,2,3,24.03.07;\u00e9\u4e2d"));
}

void LogFileTest::readsThroughLink()
{
    putBytes(pathOf("elsewhere.dat"), "1,2,3,24.03.07;");
    QVERIFY(QFile::link(QStringLiteral("elsewhere.dat"), logPath()));
    QCOMPARE(readLogFile(logPath()), QStringLiteral("1,2,3,24.03.07;"));
}

void LogFileTest::readsNothing_data()
{
    QTest::addColumn<QString>("whatIsThere");
    QTest::newRow("no file") << "nothing";
    QTest::newRow("an empty file") << "empty file";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a pipe, which would block a reader") << "pipe";
    QTest::newRow("a link to nothing") << "dangling link";
    QTest::newRow("an unreadable file") << "unreadable file";
}

void LogFileTest::readsNothing()
{
    QFETCH(QString, whatIsThere);
    const QByteArray path = QFile::encodeName(logPath());
    // Root reads every file: as root, this takes another user's part.
    const ActingAsThrowawayUser user(folder->path());
    QVERIFY(user.ok());
    if (whatIsThere == "empty file") {
        putBytes(logPath(), QByteArray());
    } else if (whatIsThere == "folder") {
        QVERIFY(QDir().mkdir(logPath()));
    } else if (whatIsThere == "pipe") {
        QCOMPARE(mkfifo(path.constData(), 0600), 0);
    } else if (whatIsThere == "dangling link") {
        QVERIFY(QFile::link(QStringLiteral("gone.dat"), logPath()));
    } else if (whatIsThere == "unreadable file") {
        putBytes(logPath(), "1,2,3,24.03.07;");
        QVERIFY(QFile::setPermissions(logPath(), QFileDevice::WriteOwner));
    }
    QCOMPARE(readLogFile(logPath()), QString());
}

void LogFileTest::writesLatin1()
{
    writeLogFile(logPath(), QStringLiteral("0,0,0,24.03.07;caf\u00e9"));
    QCOMPARE(bytesOf(logPath()), QByteArray("0,0,0,24.03.07;caf\xe9"));
}

void LogFileTest::replacesLongerContent()
{
    putBytes(logPath(), QByteArray(1000, 'x'));
    writeLogFile(logPath(), QStringLiteral("0,0,0,24.03.07;"));
    QCOMPARE(bytesOf(logPath()), QByteArray("0,0,0,24.03.07;"));
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList{kLogFileName});
}

void LogFileTest::writesThroughLink_data()
{
    QTest::addColumn<bool>("linkFolderWritable");
    QTest::addColumn<bool>("targetFolderWritable");
    QTest::addColumn<bool>("written");
    QTest::newRow("both folders writable") << true << true << true;
    QTest::newRow("only the target's folder writable") << false << true << true;
    // The temporary file goes beside the target, and the in-place write never follows a link.
    QTest::newRow("only the link's folder writable") << true << false << false;
}

// QSaveFile follows the link and replaces its target whole, with a new file made beside the
// target; the link stays as it is. As a user without root's right to write every folder.
void LogFileTest::writesThroughLink()
{
    QFETCH(bool, linkFolderWritable);
    QFETCH(bool, targetFolderWritable);
    QFETCH(bool, written);

    const QString links = pathOf(QStringLiteral("links"));
    const QString targets = pathOf(QStringLiteral("targets"));
    const QString link = links + QStringLiteral("/") + kLogFileName;
    const QString target = targets + QStringLiteral("/log.dat");
    QVERIFY(QDir().mkdir(links) && QDir().mkdir(targets));
    putBytes(target, "1,2,3,24.03.06;");
    QVERIFY(QFile::link(target, link));
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner | QFileDevice::ExeOther;
    const QFileDevice::Permissions shut = open & ~QFileDevice::WriteOwner;
    const auto reopen = qScopeGuard([&] {
        QFile::setPermissions(links, open);
        QFile::setPermissions(targets, open);
    });
    QVERIFY(QFile::setPermissions(folder->path(), open));
    QVERIFY(giveToPlainUser(links) && giveToPlainUser(targets) && giveToPlainUser(target)
            && giveToPlainUser(link));
    QVERIFY(QFile::setPermissions(links, linkFolderWritable ? open : shut));
    QVERIFY(QFile::setPermissions(targets, targetFolderWritable ? open : shut));
    const ino_t oldTarget = inodeOf(target);

    const QString newLog = QStringLiteral("0,0,0,24.03.07;1,2,3,24.03.06;");
    const std::optional<bool> result = writeAsPlainUser(link, newLog, 0);
    QVERIFY2(result, "the writing child failed");
    QCOMPARE(*result, written);
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QCOMPARE(bytesOf(target), written ? newLog.toLatin1() : QByteArray("1,2,3,24.03.06;"));
    QCOMPARE(inodeOf(target) != oldTarget, written);
    QCOMPARE(QDir(links).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList{kLogFileName});
    QCOMPARE(QDir(targets).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("log.dat")});
}

void LogFileTest::plantedLinkIsNotFollowed_data()
{
    QTest::addColumn<QString>("linkFolder");
    QTest::addColumn<bool>("ownLink");
    QTest::newRow("another user's 0755 folder, that user's link") << "0755" << false;
    QTest::newRow("another user's 1777 folder, that user's link") << "1777" << false;
    QTest::newRow("the shared temporary folder, another user's link") << "/tmp" << false;
    QTest::newRow("the user's own folder, the user's own link") << "own" << true;
    QTest::newRow("another user's 1777 folder, the user's own link") << "1777" << true;
}

// Another user puts a link named data.dat into a folder where the user starts the program, aimed
// at a file of the user's own: following it would replace that file with the log. A link is
// followed only when the user made it. As two throwaway users: the one who writes the log, and
// the one who made the folder and, but for the last rows, the link.
void LogFileTest::plantedLinkIsNotFollowed()
{
    QFETCH(QString, linkFolder);
    QFETCH(bool, ownLink);
    if (geteuid() != 0)
        QSKIP("only root can make files and links of two other users");

    QVERIFY(QFile::setPermissions(folder->path(),
                                  kEveryoneReads | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                      | QFileDevice::ExeOther | QFileDevice::WriteOwner));
    // The user's own file, in a folder of the user's alone: a text of 40 lines with ";" and
    // characters outside Latin-1, which the log's rules would cut and turn into "?".
    const QString own = pathOf(QStringLiteral("own"));
    const QString victim = own + QStringLiteral("/notes.txt");
    QVERIFY(QDir().mkdir(own));
    QByteArray notes;
    for (int line = 1; line <= 40; ++line)
        notes += QStringLiteral("%1; Gr\u00fc\u00dfe, \u015dtelo \u2713; d\u00e9j\u00e0\n")
                     .arg(line)
                     .toUtf8();
    putBytes(victim, notes);
    QVERIFY(giveToPlainUser(own) && giveToPlainUser(victim));
    QVERIFY(QFile::setPermissions(own,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner | QFileDevice::ExeOther));

    QString links = linkFolder == "/tmp" ? QStringLiteral("/tmp") : pathOf(QStringLiteral("links"));
    if (linkFolder == "own") {
        links = own;
    } else if (linkFolder != "/tmp") {
        QVERIFY(QDir().mkdir(links));
        QVERIFY(::chown(QFile::encodeName(links).constData(), kAnotherThrowawayUser,
                        kAnotherThrowawayUser)
                == 0);
        QVERIFY(::chmod(QFile::encodeName(links).constData(), linkFolder == "1777" ? 01777 : 0755)
                == 0);
    }
    const QString link = links + QStringLiteral("/") + kLogFileName;
    if (QFileInfo(link).exists() || QFileInfo(link).isSymLink())
        QSKIP(qPrintable(QStringLiteral("%1 exists already").arg(link)));
    QVERIFY(QFile::link(victim, link));
    const auto removeLink = qScopeGuard([&link] { QFile::remove(link); });
    const uid_t linkOwner = ownLink ? kThrowawayUser : kAnotherThrowawayUser;
    QVERIFY(::lchown(QFile::encodeName(link).constData(), linkOwner, linkOwner) == 0);
    const ino_t oldInode = inodeOf(victim);
    const QMap<QString, QByteArray> ownBefore = snapshot(own);

    const QString newLog = QStringLiteral("0,0,0,24.03.07;") + QString::fromUtf8(notes);
    const std::optional<bool> result = writeAsPlainUser(link, newLog, 0);
    QVERIFY2(result, "the writing child failed");
    QCOMPARE(*result, ownLink);
    QCOMPARE(QFileInfo(link).symLinkTarget(), victim);
    if (ownLink) {
        QCOMPARE(bytesOf(victim), newLog.toLatin1());
        QVERIFY(inodeOf(victim) != oldInode);
    } else {
        QCOMPARE(bytesOf(victim), notes);
        QCOMPARE(inodeOf(victim), oldInode);
        QCOMPARE(snapshot(own), ownBefore);
    }
    if (linkFolder != "/tmp" && linkFolder != "own")
        QCOMPARE(QDir(links).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList{kLogFileName});
}

void LogFileTest::leavesPathAlone_data()
{
    QTest::addColumn<QString>("whatIsThere");
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a pipe") << "pipe";
    QTest::newRow("a file that could not be read") << "unreadable file";
    QTest::newRow("a full disk") << "full disk";
    QTest::newRow("a full disk, with a log that fits the write buffer") << "full disk, small log";
}

void LogFileTest::leavesPathAlone()
{
    QFETCH(QString, whatIsThere);
    const QString oldLog = QStringLiteral("1,2,3,24.03.06;");
    const bool fullDisk = whatIsThere.startsWith("full disk");
    const bool smallLog = whatIsThere.endsWith("small log");
    // A full disk stops the write part way through the new log.
    const QString newLog =
        QStringLiteral("0,0,0,24.03.07;") + QString(smallLog ? 100 : 1 << 20, QLatin1Char('x'));
    const QByteArray path = QFile::encodeName(logPath());
    // Root reads and writes everything: as root, this takes another user's part.
    const ActingAsThrowawayUser user(folder->path());
    QVERIFY(user.ok());
    if (whatIsThere == "folder") {
        QVERIFY(QDir().mkdir(logPath()));
        putBytes(logPath() + "/inside", "kept");
    } else if (whatIsThere == "pipe") {
        QCOMPARE(mkfifo(path.constData(), 0600), 0);
    } else if (whatIsThere == "unreadable file") {
        putBytes(logPath(), oldLog.toLatin1());
        QVERIFY(QFile::setPermissions(logPath(), QFileDevice::WriteOwner));
    } else if (fullDisk) {
        putBytes(logPath(), oldLog.toLatin1());
    }
    const QMap<QString, QByteArray> before = snapshot(folder->path());

    const int fileSizeLimit = !fullDisk ? 0 : smallLog ? 50 : 64 * 1024;
    const std::optional<bool> written = writeAsPlainUser(logPath(), newLog, fileSizeLimit);
    QVERIFY2(written, "the writing child failed");
    QVERIFY(!*written);

    QCOMPARE(snapshot(folder->path()), before);
}

void LogFileTest::writesInPlaceWhereFolderRefuses_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<QByteArray>("oldBytes");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<int>("fileSizeLimit");
    QTest::addColumn<QByteArray>("failingWrite");
    QTest::addColumn<bool>("written");

    const QByteArray old = "1,2,3,24.03.06;4,5,6,24.03.05;";
    const QString longer = QStringLiteral("0,0,0,24.03.07;") + QString::fromLatin1(old);
    const QString shorter = QStringLiteral("0,0,0,24.03.07;");
    const int none = 0;
    const QByteArray noFault;
    QTest::newRow("writable log") << "writable" << old << longer << none << noFault << true;
    QTest::newRow("writable empty log")
        << "writable" << QByteArray() << longer << none << noFault << true;
    QTest::newRow("writable log, shorter text")
        << "writable" << QByteArray(1000, 'x') << shorter << none << noFault << true;
    QTest::newRow("read-only log") << "read-only" << old << longer << none << noFault << false;
    QTest::newRow("no log") << "none" << QByteArray() << longer << none << noFault << false;
    // Written by everyone but owned by another user, or the user's own file behind a link that
    // anyone could have put into the shared folder: neither is the user's log to rewrite.
    QTest::newRow("another user's writable log")
        << "another user's" << old << longer << none << noFault << false;
    QTest::newRow("link to a writable file of the user's")
        << "link to own" << old << longer << none << noFault << false;
    // Emptying the file first, as a plain write-only open does, would lose the old log here.
    QTest::newRow("writable log, full disk")
        << "writable" << old << QStringLiteral("0,0,0,24.03.07;") + QString(1 << 20, 'x')
        << 64 * 1024 << noFault << false;
    QTest::newRow("writable log, disk full a few bytes past the old log")
        << "writable" << old << longer << old.size() + 5 << noFault << false;
    // The overwrite of the old bytes fails part way: the first write grows the file, the second
    // overwrites; with a shorter text the overwrite is the first.
    QTest::newRow("writable log, the overwrite fails part way")
        << "writable" << old << longer << none << QByteArray("2:10") << false;
    QTest::newRow("writable log, shorter text, the overwrite fails part way")
        << "writable" << old << shorter << none << QByteArray("1:5") << false;
}

// As a user without root's right to write every folder: a folder the user may not write, owned by
// someone else, holding a log the user may or may not write, as a shared working folder does.
void LogFileTest::writesInPlaceWhereFolderRefuses()
{
    QFETCH(QString, log);
    QFETCH(QByteArray, oldBytes);
    QFETCH(QString, newText);
    QFETCH(int, fileSizeLimit);
    QFETCH(QByteArray, failingWrite);
    QFETCH(bool, written);

    if (log == "another user's" && geteuid() != 0)
        QSKIP("only root can make a file of another user's");
    const QString file = log == "link to own" ? pathOf(QStringLiteral("own.dat")) : logPath();
    if (log != "none") {
        putBytes(file, oldBytes);
        QVERIFY(QFile::setPermissions(file, log == "read-only" ? kEveryoneReads : kEveryoneWrites));
        if (log != "another user's")
            QVERIFY(giveToPlainUser(file));
    }
    if (log == "link to own")
        QVERIFY(QFile::link(QStringLiteral("own.dat"), logPath()));
    QVERIFY(QFile::setPermissions(folder->path(),
                                  kEveryoneReads | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                      | QFileDevice::ExeOther));
    const auto restore = qScopeGuard([this] {
        QFile::setPermissions(folder->path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                  | QFileDevice::ExeOwner);
    });
    QMap<QString, QByteArray> expected = snapshot(folder->path());
    if (written) {
        QByteArray &state = expected[kLogFileName];
        state = state.left(state.indexOf(':') + 1) + newText.toLatin1();
    }

    const std::optional<bool> result =
        writeAsPlainUser(logPath(), newText, fileSizeLimit, failingWrite);
    QVERIFY2(result, "the writing child failed");
    QCOMPARE(*result, written);
    QCOMPARE(snapshot(folder->path()), expected);
}

void LogFileTest::roundsLargeLog_data()
{
    QTest::addColumn<QString>("log");
    const int tenMegabytes = 10 * 1024 * 1024;
    const QString otherDay = QStringLiteral("1,0,1,24.03.06;");
    QTest::newRow("entries of other days") << otherDay.repeated(tenMegabytes / otherDay.size());
    QTest::newRow("separators only") << QString(tenMegabytes, QLatin1Char(';'));
    QTest::newRow("commas only") << QString(tenMegabytes, QLatin1Char(','));
    QTest::newRow("one foreign item") << QString(tenMegabytes, QLatin1Char('x'));
}

// Start and quit over a 10 MB log: the scan settles inside the text, and the log afterwards holds
// exactly what the writing rule gives, the new entry first.
void LogFileTest::roundsLargeLog()
{
    QFETCH(QString, log);
    putBytes(logPath(), log.toLatin1());
    QObject owner;
    const QList<Book *> books = buildScripture({{3, 3}, {2}}, &owner);

    const QString read = readLogFile(logPath());
    QCOMPARE(read.size(), log.size());
    DrawSequence draws({1, 0, 0});
    const std::optional<VersePosition> settled =
        settlePosition(read, today, {1, 0, 1}, books, draws.source());
    QVERIFY(settled);
    QVERIFY(containsPosition(books, *settled));

    const QString written = recordEntry(read, *settled, today);
    writeLogFile(logPath(), written);
    QCOMPARE(bytesOf(logPath()), written.toLatin1());
    QCOMPARE(written.section(QLatin1Char(';'), 0, 0), entryText(*settled, today));
}

// A child replaces the log again and again, alternating two contents, and is killed at a random
// point of that loop; each time the log must hold one of the two contents whole.
void LogFileTest::killDuringWriteLeavesOldOrNew()
{
    const QByteArray logs[] = {killTestLog(0).toLatin1(), killTestLog(1).toLatin1()};
    writeLogFile(logPath(), killTestLog(0));
    QCOMPARE(bytesOf(logPath()), logs[0]);

    QRandomGenerator random(20240307);
    int kills = 0;
    int found[2] = {0, 0};
    for (int round = 0; round < 40; ++round) {
        QProcess child;
        child.start(QStringLiteral(LOG_WRITER_CHILD), {logPath()});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        QVERIFY(child.waitForReadyRead(10000));
        QThread::usleep(random.bounded(40000));
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        ++kills;

        const QByteArray bytes = bytesOf(logPath());
        if (bytes == logs[0])
            ++found[0];
        else if (bytes == logs[1])
            ++found[1];
        else
            QFAIL(qPrintable(QStringLiteral("after kill %1 the log holds %2 bytes, neither content")
                                 .arg(kills)
                                 .arg(bytes.size())));
    }
    const int strayTemporaries = QDir(folder->path()).entryList(QDir::Files).size() - 1;
    qInfo("kills tried: %d; the log held the first content %d times, the second %d times; "
          "%d temporary files of interrupted writes were left beside it",
          kills, found[0], found[1], strayTemporaries);
}

QTEST_GUILESS_MAIN(LogFileTest)
#include "LogFileTest.moc"
