// SPDX-License-Identifier: MIT
#include "platform/SingleInstance.h"

#include "platform/LogCategories.h"
#include "platform/QuitProgram.h"

#include <QByteArray>
#include <QFile>
#include <QFileSystemWatcher>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// XDG paths count only when absolute; a relative one is ignored, as if unset.
QByteArray absolutePathFrom(const char *variable)
{
    const QByteArray value = qgetenv(variable);
    return value.startsWith('/') ? value : QByteArray();
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Why another user could move the folder away, or a folder on the way to it, and put another in
// its place; nothing when no one can. Each folder above it, links resolved, must be root's or this
// user's, and writable by no one else unless it is sticky (as /tmp is, where only an entry's
// owner may move the entry).
QString pathProblem(const QByteArray &folder)
{
    char resolved[PATH_MAX];
    if (!::realpath(folder.constData(), resolved))
        return systemError();
    for (QByteArray above(resolved); above.size() > 1;) {
        above.truncate(std::max(1, int(above.lastIndexOf('/'))));
        struct stat info = {};
        if (::stat(above.constData(), &info) != 0)
            return systemError();
        if (info.st_uid != 0 && info.st_uid != ::geteuid())
            return QStringLiteral("%1 belongs to another user").arg(QFile::decodeName(above));
        if ((info.st_mode & (S_IWGRP | S_IWOTH)) && !(info.st_mode & S_ISVTX))
            return QStringLiteral("other users may write in %1").arg(QFile::decodeName(above));
    }
    return QString();
}

// Why the folder cannot hold this user's lock, or nothing: it must be a folder (through a link,
// its target counts), owned by this user and writable by no one else, on a path that no one else
// can change, so that no other user can put a lock there first.
QString privateFolderProblem(const QByteArray &folder)
{
    struct stat info = {};
    if (::stat(folder.constData(), &info) != 0)
        return systemError();
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("it is not a folder");
    if (info.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user");
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("other users may write in it");
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return QStringLiteral("it is not writable");
    return pathProblem(folder);
}

// Makes the folder and any missing folder above it, each open to this user alone. Folders that
// are there are left as they are.
bool makeFolders(const QByteArray &path)
{
    for (int slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? path : path.left(slash);
        struct stat info = {};
        if (!part.endsWith('/') && ::stat(part.constData(), &info) != 0
            && ::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash < 0)
            return true;
    }
}

QByteArray homeFolder()
{
    const QByteArray home = absolutePathFrom("HOME");
    if (!home.isEmpty())
        return home;
    const passwd *account = ::getpwuid(::geteuid());
    return account && account->pw_dir && account->pw_dir[0] == '/' ? QByteArray(account->pw_dir)
                                                                   : QByteArray();
}

struct LockPlace
{
    QString lockFile;
    QString problem; // empty when the lock file may be used
    bool inRuntimeFolder = false;
};

QByteArray lockName(const QString &name)
{
    return '/' + QFile::encodeName(name) + ".lock";
}

// The lock's folder in the user's cache folder, "Quillmere" there; nothing without a home.
QByteArray cacheLockFolder(const QString &name)
{
    QByteArray cache = absolutePathFrom("XDG_CACHE_HOME");
    if (cache.isEmpty()) {
        const QByteArray home = homeFolder();
        if (home.isEmpty())
            return QByteArray();
        cache = home + "/.cache";
    }
    return cache + '/' + QFile::encodeName(name);
}

// The user's runtime folder, private by definition; one that is not this user's alone (as after
// `su`, which keeps the first user's) counts as none, and so does one that refused the lock file.
// Then a folder in the user's cache folder, never a shared one like /tmp, where another user could
// take the name first.
LockPlace lockPlace(const QString &name, bool runtimeRefused)
{
    const QByteArray runtime = absolutePathFrom("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && !runtimeRefused) {
        const QString problem = privateFolderProblem(runtime);
        if (problem.isEmpty())
            return {QFile::decodeName(runtime + lockName(name)), QString(), true};
        // The reasons name folders of the user's, which the trace leaves out.
        qCDebug(lcLock, "the runtime folder cannot hold the lock");
    }
    qCDebug(lcLock, "the lock goes to the cache folder");

    const QByteArray folder = cacheLockFolder(name);
    if (folder.isEmpty())
        return {QString(),
                QStringLiteral("there is no runtime folder and no home folder "
                               "to keep the single-instance lock in")};
    const QString reason = makeFolders(folder) ? privateFolderProblem(folder) : systemError();
    if (!reason.isEmpty())
        return {QString(),
                QStringLiteral("cannot keep the single-instance lock in %1: %2")
                    .arg(QFile::decodeName(folder), reason)};
    return {QFile::decodeName(folder + lockName(name)), QString()};
}

// Where the runtime folder takes no new file, the lock goes to the cache folder, as for one that is
// read-only.
bool refusesNewFile(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EROFS || error == EACCES
        || error == EPERM;
}

// A copy that found the runtime folder full may hold the lock in the cache folder: then a copy
// that finds room there later must not run beside it. Only a lock file that is there already is
// tried, in a folder of the user's alone, and let go at once.
bool cacheLockHeld(const QString &name)
{
    const QByteArray folder = cacheLockFolder(name);
    if (folder.isEmpty() || !privateFolderProblem(folder).isEmpty())
        return false;
    const int descriptor =
        ::open((folder + lockName(name)).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat info = {};
    const bool held = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)
        && ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return held;
}

// The kernel's own lock on the open file: it goes away with the process that held it, however
// that ends, so whatever a file left by a killed copy holds, it never blocks a start. The file
// itself stays: by the time a copy could remove it, the path may name another copy's file.
struct LockClaim : SingleInstance::Claim
{
    ~LockClaim() override { release(); }
    void release()
    {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = -1;
    }
    void keep(QObject *owner) override;

    QString name;
    QString lockFile;
    int descriptor = -1;
    int openError = 0; // why the lock file could not be opened, when it could not

private:
    void watch();
    void checkPath();
    void takePathBack();

    QFileSystemWatcher *watcher = nullptr;
};

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// One try at the lock file: opened without following a link and without blocking (a pipe would
// wait for a writer), then locked without waiting. Only a regular file is used as the lock.
SingleInstance::Outcome lockOnce(LockClaim &claim)
{
    const QByteArray path = QFile::encodeName(claim.lockFile);
    claim.descriptor =
        ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    claim.openError = claim.descriptor < 0 ? errno : 0;
    if (claim.descriptor < 0) {
        const int error = claim.openError;
        claim.problem = error == ELOOP ? QStringLiteral("it is a link")
            : error == EISDIR          ? QStringLiteral("it is a folder")
                                       : QString::fromLocal8Bit(std::strerror(error));
        return SingleInstance::Outcome::Unusable;
    }
    struct stat opened = {};
    if (::fstat(claim.descriptor, &opened) != 0) {
        claim.problem = systemError();
        return SingleInstance::Outcome::Unusable;
    }
    if (!S_ISREG(opened.st_mode)) {
        claim.problem = QStringLiteral("it is not a regular file");
        return SingleInstance::Outcome::Unusable;
    }
    if (::flock(claim.descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return SingleInstance::Outcome::HeldByAnotherCopy;
        claim.problem = systemError();
        return SingleInstance::Outcome::Unusable;
    }
    // The file may have been removed or replaced after it was opened here, and then another copy
    // may hold the lock of the file that is at the path now.
    struct stat atPath = {};
    if (::lstat(path.constData(), &atPath) != 0 || !sameFile(opened, atPath)) {
        ::close(claim.descriptor);
        claim.descriptor = -1;
        return SingleInstance::Outcome::Unusable; // with no problem: try again
    }
    return SingleInstance::Outcome::Acquired;
}

// Takes the lock at the place the environment gives. Each new try follows a file that was removed
// or replaced after it was opened here; only a path that keeps changing under the lock, which no
// copy of the program does, runs out of tries.
SingleInstance::Outcome lockAtPlace(LockClaim &claim)
{
    LockPlace place = lockPlace(claim.name, false);
    SingleInstance::Outcome outcome = SingleInstance::Outcome::Unusable;
    for (int tries = 0; tries < 100; ++tries) {
        claim.problem = place.problem;
        if (!place.problem.isEmpty())
            return SingleInstance::Outcome::Unusable;
        claim.lockFile = place.lockFile;
        claim.release();
        outcome = lockOnce(claim);
        if (outcome == SingleInstance::Outcome::Unusable && place.inRuntimeFolder
            && refusesNewFile(claim.openError)) {
            qCDebug(lcLock, "the runtime folder refuses the lock file: %s",
                    std::strerror(claim.openError));
            place = lockPlace(claim.name, true);
            continue;
        }
        if (outcome != SingleInstance::Outcome::Unusable || !claim.problem.isEmpty())
            break;
    }
    if (outcome == SingleInstance::Outcome::Acquired && place.inRuntimeFolder
        && cacheLockHeld(claim.name)) {
        claim.release();
        return SingleInstance::Outcome::HeldByAnotherCopy;
    }
    if (outcome == SingleInstance::Outcome::Unusable)
        claim.problem = QStringLiteral("cannot use the single-instance lock %1: %2")
                            .arg(claim.lockFile,
                                 claim.problem.isEmpty() ? QStringLiteral("it keeps being replaced")
                                                         : claim.problem);
    return outcome;
}

bool namesOpenFile(const QString &path, int descriptor)
{
    struct stat opened = {};
    struct stat atPath = {};
    return ::fstat(descriptor, &opened) == 0
        && ::lstat(QFile::encodeName(path).constData(), &atPath) == 0 && sameFile(opened, atPath);
}

// The kernel tells of a removal or a rename over the file as a change of its link count, which a
// watch on the file itself hears even while the file is still open here.
void LockClaim::keep(QObject *owner)
{
    if (watcher)
        return;
    watcher = new QFileSystemWatcher(owner);
    QObject::connect(watcher, &QFileSystemWatcher::fileChanged, watcher, [this] { checkPath(); });
    watch();
}

void LockClaim::watch()
{
    const QStringList watched = watcher->files();
    if (!watched.isEmpty())
        watcher->removePaths(watched);
    watcher->addPath(lockFile);
    // A change between taking the lock and setting the watch would go unheard.
    checkPath();
}

void LockClaim::checkPath()
{
    if (namesOpenFile(lockFile, descriptor)) {
        if (watcher->files().isEmpty())
            watcher->addPath(lockFile);
        return;
    }
    takePathBack();
}

// The lock's file was removed or replaced, or its folder with it, and a later start would make a
// new one: the lock is taken anew at the path, holding the old one until then. Where another copy
// holds the path already, it started in between and is the one that runs on.
void LockClaim::takePathBack()
{
    LockClaim fresh;
    fresh.name = name;
    // A folder being removed as the lock is made again (a cache cleaner's rm -rf) can refuse the
    // first try.
    SingleInstance::Outcome outcome = SingleInstance::Outcome::Unusable;
    for (int tries = 0; tries < 3 && outcome == SingleInstance::Outcome::Unusable; ++tries)
        outcome = lockAtPlace(fresh);
    switch (outcome) {
    case SingleInstance::Outcome::Acquired:
        release();
        descriptor = std::exchange(fresh.descriptor, -1);
        lockFile = fresh.lockFile;
        qCDebug(lcLock, "lock path taken back");
        watch();
        return;
    case SingleInstance::Outcome::HeldByAnotherCopy:
        qCDebug(lcLock, "another copy holds the lock path now: quitting");
        quitProgram();
        return;
    case SingleInstance::Outcome::Unusable: break;
    }
    qCDebug(lcLock, "cannot take the lock path back");
}

} // namespace

std::unique_ptr<SingleInstance::Claim> SingleInstance::takeClaim(const QString &name)
{
    auto claim = std::make_unique<LockClaim>();
    claim->name = name;
    claim->outcome = lockAtPlace(*claim);
    switch (claim->outcome) {
    case Outcome::Acquired: qCDebug(lcLock, "lock taken"); break;
    case Outcome::HeldByAnotherCopy: qCDebug(lcLock, "lock held by another copy"); break;
    case Outcome::Unusable: qCDebug(lcLock, "lock unusable"); break;
    }
    return claim;
}
