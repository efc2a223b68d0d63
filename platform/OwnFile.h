// SPDX-License-Identifier: MIT
#pragma once

class QFile;
class QString;

// Opens the file at the path to be rewritten in place (read-write, unbuffered), only when it is a
// regular file of the user's own and the path is not a link. In a folder that others may write,
// anyone could have put a link there to a file of the user's, or a file of their own.
bool openOwnFileForUpdate(QFile &file, const QString &path);
