// SPDX-License-Identifier: MIT
#include "platform/WorkingFolder.h"

#include <QDir>

namespace {

// One spelling of a folder on every system (QDir's own conversion of separators turns backslashes
// only on Windows): forward slashes, no trailing one, "." and ".." resolved.
QString comparable(QString folder)
{
    return QDir::cleanPath(folder.replace(QLatin1Char('\\'), QLatin1Char('/')));
}

} // namespace

QString workingFolderFor(const QString &startFolder, const QStringList &systemFolders,
                         const QString &executableFolder)
{
    if (executableFolder.isEmpty())
        return startFolder;
    const QString start = comparable(startFolder);
    for (const QString &system : systemFolders) {
        const QString folder = comparable(system);
        if (!folder.isEmpty() && folder.compare(start, Qt::CaseInsensitive) == 0)
            return executableFolder;
    }
    return startFolder;
}
