// SPDX-License-Identifier: MIT
#include "platform/OwnFile.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A descriptor that closes itself.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Links followed in a row before the path counts as a loop.
constexpr int kMaxLinks = 8;

enum class Found { File, Nothing, LinkOfAnotherUser, NotAFile, Failed };

// Where a path leads: the folder that holds the entry it ends at (held open, so that nothing can
// move it away afterwards) and that entry's name; and the entry's state when it is a file.
struct Place
{
    Descriptor folder;
    QByteArray name;
    struct stat info = {};
};

// Follows the path from the working folder. Its folders resolve as the kernel resolves them; a
// link at its end is followed only when the link itself is the user's own, and every decision is
// made on what was opened (the link through a descriptor of its own, the file without following
// anything), not on a path looked at before.
Found locate(const QByteArray &path, Place &place)
{
    QByteArray target = path;
    Descriptor from(-1);
    for (int links = 0; links <= kMaxLinks; ++links) {
        const int slash = target.lastIndexOf('/');
        const QByteArray folder = slash < 0 ? QByteArray(".")
            : slash == 0                    ? QByteArray("/")
                                            : target.left(slash);
        place.name = target.mid(slash + 1);
        if (place.name.isEmpty())
            return Found::NotAFile;
        place.folder.reset(::openat(from.valid() ? from.get() : AT_FDCWD, folder.constData(),
                                    O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!place.folder.valid())
            return Found::Failed;

        // Not blocking: a pipe would wait for a writer.
        const Descriptor file(::openat(place.folder.get(), place.name.constData(),
                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (file.valid()) {
            if (::fstat(file.get(), &place.info) != 0)
                return Found::Failed;
            return S_ISREG(place.info.st_mode) ? Found::File : Found::NotAFile;
        }
        if (errno == ENOENT)
            return Found::Nothing;
        if (errno != ELOOP)
            return Found::NotAFile; // it cannot be read
        const Descriptor link(
            ::openat(place.folder.get(), place.name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat linkInfo = {};
        if (!link.valid() || ::fstat(link.get(), &linkInfo) != 0 || !S_ISLNK(linkInfo.st_mode))
            return Found::Failed; // changed in between
        if (linkInfo.st_uid != ::geteuid())
            return Found::LinkOfAnotherUser;
        QByteArray next(int(linkInfo.st_size) + 1, '\0');
        const ssize_t length = ::readlinkat(link.get(), "", next.data(), size_t(next.size()));
        if (length <= 0 || length >= next.size())
            return Found::Failed;
        next.truncate(int(length));
        target = next;
        // A relative target counts from the link's own folder.
        from.reset(::dup(place.folder.get()));
        if (!from.valid())
            return Found::Failed;
    }
    return Found::Failed;
}

bool writeWhole(int fd, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

QByteArray temporaryName(const QByteArray &name)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix(6, 'x');
    for (char &letter : suffix)
        letter = letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return name + '.' + suffix;
}

} // namespace

bool openOwnFileForUpdate(QFile &file, const QString &path)
{
    // The kernel refuses the link, and the checks are made on what was opened, so that nothing
    // can be swapped in between. Not blocking: a pipe would wait for a writer.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat info = {};
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && file.open(descriptor, QIODevice::ReadWrite | QIODevice::Unbuffered,
                     QFileDevice::AutoCloseHandle))
        return true;
    ::close(descriptor);
    return false;
}

Replacement replaceFileBehindOwnLinks(const QString &path, const QByteArray &bytes)
{
    Place place;
    const Found found = locate(QFile::encodeName(path), place);
    switch (found) {
    case Found::File:
        if (::faccessat(place.folder.get(), place.name.constData(), W_OK, AT_EACCESS) != 0)
            return Replacement::NotAFile;
        break;
    case Found::Nothing: break;
    case Found::LinkOfAnotherUser: return Replacement::LinkOfAnotherUser;
    case Found::NotAFile: return Replacement::NotAFile;
    case Found::Failed: return Replacement::Failed;
    }

    QByteArray temporary;
    Descriptor file;
    while (!file.valid()) {
        temporary = temporaryName(place.name);
        file.reset(::openat(place.folder.get(), temporary.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (file.valid() || errno == EEXIST)
            continue;
        // The folder takes no new entry: not writable, read-only, or out of space or inodes.
        const bool refused = errno == EACCES || errno == EPERM || errno == EROFS || errno == ENOSPC
            || errno == EDQUOT;
        return refused ? Replacement::FolderRefused : Replacement::Failed;
    }
    // The new file is renamed over the old one only when it is whole and on the disk: a write cut
    // short by a full disk, or a crash before the data reaches it, keeps the old file.
    const bool whole =
        (found != Found::File || ::fchmod(file.get(), place.info.st_mode & 07777) == 0)
        && writeWhole(file.get(), bytes) && ::fsync(file.get()) == 0;
    file.reset();
    if (whole
        && ::renameat(place.folder.get(), temporary.constData(), place.folder.get(),
                      place.name.constData())
            == 0)
        return Replacement::Done;
    ::unlinkat(place.folder.get(), temporary.constData(), 0);
    return Replacement::Failed;
}
