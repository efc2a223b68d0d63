// SPDX-License-Identifier: MIT
#include "platform/SingleInstance.h"

#include <QByteArray>
#include <QFile>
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
};

// The user's runtime folder, private by definition; one that is not this user's alone (as after
// `su`, which keeps the first user's) counts as none. Then a folder in the user's cache folder,
// never a shared one like /tmp, where another user could take the name first.
LockPlace lockPlace(const QString &name)
{
    // "/Quillmere.lock", in the runtime folder or in a folder "/Quillmere" of the cache folder.
    const QByteArray ownFolder = '/' + QFile::encodeName(name);
    const QByteArray lockName = ownFolder + ".lock";
    const QByteArray runtime = absolutePathFrom("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && privateFolderProblem(runtime).isEmpty())
        return {QFile::decodeName(runtime + lockName), QString()};

    QByteArray cache = absolutePathFrom("XDG_CACHE_HOME");
    if (cache.isEmpty()) {
        const QByteArray home = homeFolder();
        if (home.isEmpty())
            return {QString(),
                    QStringLiteral("there is no runtime folder and no home folder "
                                   "to keep the single-instance lock in")};
        cache = home + "/.cache";
    }
    const QByteArray folder = cache + ownFolder;
    const QString reason = makeFolders(folder) ? privateFolderProblem(folder) : systemError();
    if (!reason.isEmpty())
        return {QString(),
                QStringLiteral("cannot keep the single-instance lock in %1: %2")
                    .arg(QFile::decodeName(folder), reason)};
    return {QFile::decodeName(folder + lockName), QString()};
}

// The kernel's own lock on the open file: it goes away with the process that held it, however
// that ends, so whatever a file left by a killed copy holds, it never blocks a start.
struct LockClaim : SingleInstance::Claim
{
    ~LockClaim() override
    {
        if (descriptor < 0)
            return;
        // Removed while still locked: a copy that opened the file in the meantime sees, once
        // it holds the lock, that the file is no longer the one at the path, and starts over.
        if (outcome == SingleInstance::Outcome::Acquired)
            ::unlink(QFile::encodeName(lockFile).constData());
        ::close(descriptor);
    }

    QString lockFile;
    int descriptor = -1;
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
    if (claim.descriptor < 0) {
        const int error = errno;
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
    // The copy that held it may have removed the file on its way out after it was opened here.
    struct stat atPath = {};
    if (::lstat(path.constData(), &atPath) != 0 || !sameFile(opened, atPath)) {
        ::close(claim.descriptor);
        claim.descriptor = -1;
        return SingleInstance::Outcome::Unusable; // with no problem: try again
    }
    return SingleInstance::Outcome::Acquired;
}

} // namespace

std::unique_ptr<SingleInstance::Claim> SingleInstance::takeClaim(const QString &name)
{
    auto claim = std::make_unique<LockClaim>();
    const LockPlace place = lockPlace(name);
    claim->problem = place.problem;
    if (!place.problem.isEmpty())
        return claim;
    claim->lockFile = place.lockFile;
    // Each new try follows a copy that quit in between; only a path that keeps changing under
    // the lock, which no copy of the program does, runs out of tries.
    for (int tries = 0; tries < 100; ++tries) {
        claim->outcome = lockOnce(*claim);
        if (claim->outcome != Outcome::Unusable || !claim->problem.isEmpty())
            break;
    }
    if (claim->outcome == Outcome::Unusable)
        claim->problem =
            QStringLiteral("cannot use the single-instance lock %1: %2")
                .arg(claim->lockFile,
                     claim->problem.isEmpty() ? QStringLiteral("it keeps being replaced")
                                              : claim->problem);
    return claim;
}
