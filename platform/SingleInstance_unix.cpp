// SPDX-License-Identifier: MIT
#include "platform/SingleInstance.h"

#include <QByteArray>
#include <QFile>
#include <QLockFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// XDG paths count only when absolute; a relative one is ignored, as if unset.
QByteArray absolutePathFrom(const char *variable)
{
    const QByteArray value = qgetenv(variable);
    return value.startsWith('/') ? value : QByteArray();
}

// Why the folder cannot hold this user's lock, or nothing: it must be a folder (through a link,
// its target counts), owned by this user and writable by no one else, so that no other user can
// put a lock there first.
QString privateFolderProblem(const QByteArray &folder)
{
    struct stat info = {};
    if (::stat(folder.constData(), &info) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("it is not a folder");
    if (info.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user");
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("other users may write in it");
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return QStringLiteral("it is not writable");
    return QString();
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
    const QString reason = makeFolders(folder) ? privateFolderProblem(folder)
                                               : QString::fromLocal8Bit(std::strerror(errno));
    if (!reason.isEmpty())
        return {QString(),
                QStringLiteral("cannot keep the single-instance lock in %1: %2")
                    .arg(QFile::decodeName(folder), reason)};
    return {QFile::decodeName(folder + lockName), QString()};
}

} // namespace

struct SingleInstance::Claim
{
    explicit Claim(const LockPlace &place)
        : lockFile(place.lockFile)
        , lock(place.lockFile)
        , problem(place.problem)
    {}

    QString lockFile;
    QLockFile lock;
    QString problem;
    Outcome outcome = Outcome::Unusable;
};

SingleInstance::SingleInstance(const QString &name)
    : m_name(name)
{}

SingleInstance::~SingleInstance() = default;

SingleInstance::Outcome SingleInstance::tryAcquire()
{
    if (m_claim)
        return m_claim->outcome;
    m_claim = std::make_unique<Claim>(lockPlace(m_name));
    if (!m_claim->problem.isEmpty())
        return m_claim->outcome;
    // A lock is stale only when its holder is gone, never by age: the first copy runs for days.
    m_claim->lock.setStaleLockTime(0);
    if (m_claim->lock.tryLock(0)) {
        m_claim->outcome = Outcome::Acquired;
    } else if (m_claim->lock.error() == QLockFile::LockFailedError) {
        m_claim->outcome = Outcome::HeldByAnotherCopy;
    } else {
        m_claim->problem =
            QStringLiteral("cannot create the single-instance lock %1").arg(m_claim->lockFile);
    }
    return m_claim->outcome;
}

QString SingleInstance::problem() const
{
    return m_claim ? m_claim->problem : QString();
}
