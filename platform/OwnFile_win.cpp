// SPDX-License-Identifier: MIT
#include "platform/OwnFile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

// Making a link takes a right that plain users lack, so QSaveFile's own following of one stays.
Replacement replaceFileBehindOwnLinks(const QString &path, const QByteArray &bytes)
{
    const QFileInfo existing(path);
    if (existing.exists() && !(existing.isFile() && existing.isReadable()))
        return Replacement::NotAFile;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return existing.isFile() && !existing.isWritable() ? Replacement::NotAFile
                                                           : Replacement::FolderRefused;
    // A write cut short by a full disk sets no error, and QSaveFile would commit the part that
    // was written; the lengths and the flush show it.
    if (file.write(bytes) != bytes.size() || !file.flush())
        file.cancelWriting();
    return file.commit() ? Replacement::Done : Replacement::Failed;
}
