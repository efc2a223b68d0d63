// SPDX-License-Identifier: MIT
#include "ScratchFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

QString scratchPath(const QString &fileName)
{
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/quillmere-fuzz-XXXXXX"));
    return folder.filePath(fileName);
}

bool writeScratchFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size() && file.flush();
}
