// SPDX-License-Identifier: MIT
#include "platform/OwnFile.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

// The user's profile folders are the user's alone; what counts here is that a link or shortcut
// put in a shared folder is not followed.
bool openOwnFileForUpdate(QFile &file, const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return false;
    file.setFileName(path);
    return file.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}
