#include "platform/SingleInstance.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QString>

#include <unistd.h>

namespace {

// The user's runtime folder is private to the user; without one, the name carries the uid so
// that every user of the machine has a lock of their own in the shared temporary folder. A
// runtime folder that cannot be used (as after `su`, which keeps the first user's) counts as none.
QString lockFilePath()
{
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    const QFileInfo folder(runtime);
    if (!runtime.isEmpty() && folder.isAbsolute() && folder.isDir() && folder.isWritable())
        return runtime + QStringLiteral("/Quillmere.lock");
    return QDir::tempPath() + QStringLiteral("/Quillmere-%1.lock").arg(getuid());
}

} // namespace

struct SingleInstance::Claim
{
    QLockFile lock{lockFilePath()};
};

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire()
{
    if (m_claim)
        return m_claim->lock.isLocked();
    m_claim = std::make_unique<Claim>();
    // A lock is stale only when its holder is gone, never by age: the first copy runs for days.
    m_claim->lock.setStaleLockTime(0);
    return m_claim->lock.tryLock(0);
}
