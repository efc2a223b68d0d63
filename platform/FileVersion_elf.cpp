// SPDX-License-Identifier: MIT
#include "platform/FileVersion.h"

#include "platform/ElfPackageNote.h"

#include <QFile>
#include <QString>

// On ELF systems the version travels in the executable's packaging-metadata note.
bool readFileVersion(const wchar_t *path, unsigned &major, unsigned &minor, unsigned &build,
                     unsigned &revision)
{
    if (!path)
        return false;
    QFile file(QString::fromWCharArray(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return false;
    const uchar *data = file.map(0, file.size());
    if (!data)
        return false;
    return readPackageNoteVersion(data, std::size_t(file.size()), major, minor, build, revision);
}
