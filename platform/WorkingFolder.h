// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// The folder to work in, where data.dat is kept: the one the program was started in, unless that
// is one of the system's own folders (Windows starts a Run value's program in its system folder,
// where a user may not write and which no uninstaller clears); then the executable's folder.
// Windows paths compare without case, with either separator and a trailing one or not.
QString workingFolderFor(const QString &startFolder, const QStringList &systemFolders,
                         const QString &executableFolder);

// Moves into the folder workingFolderFor chooses on Windows; elsewhere the start folder stays.
void leaveSystemWorkingFolder();
