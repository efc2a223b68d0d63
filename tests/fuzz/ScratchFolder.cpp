// SPDX-License-Identifier: MIT
#include "ScratchFolder.h"

#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Backs the checks' scratch files: one static folder serves every call, so equal names give equal
// paths and later inputs reuse them.
QString scratchPath(const QString &fileName)
{
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/quillmere-fuzz-XXXXXX"));
    return folder.filePath(fileName);
}

bool writeScratchFile(const QString &path, const QByteArray &bytes)
{
    return writeFileBytes(path, bytes);
}
