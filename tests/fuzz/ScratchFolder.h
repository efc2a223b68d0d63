// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// A path in a folder of this process's own under the temporary folder (TMPDIR), made on first use
// and removed at exit, for the files the checks hand to the program's file functions.
QString scratchPath(const QString &fileName);

// Replaces the file at the path with exactly these bytes; false when that cannot be done.
bool writeScratchFile(const QString &path, const QByteArray &bytes);
