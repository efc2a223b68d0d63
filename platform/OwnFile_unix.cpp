// SPDX-License-Identifier: MIT
#include "platform/OwnFile.h"

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
