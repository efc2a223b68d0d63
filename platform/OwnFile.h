// SPDX-License-Identifier: MIT
#pragma once

class QByteArray;
class QFile;
class QString;

// Opens the file at the path to be rewritten in place (read-write, unbuffered), only when it is a
// regular file of the user's own and the path is not a link. In a folder that others may write,
// anyone could have put a link there to a file of the user's, or a file of their own.
bool openOwnFileForUpdate(QFile &file, const QString &path);

// What became of a replacement of a file whole.
enum class Replacement {
    Done,
    // The folder takes no new file beside the old one (not writable, read-only, full); the old
    // file, if any, stays as it was.
    FolderRefused,
    // A link that another user may have made: nothing was followed or written.
    LinkOfAnotherUser,
    // A folder, a pipe, a file that cannot be read or written: not ours to replace.
    NotAFile,
    // The write itself failed; the old file stays as it was.
    Failed,
};

// Replaces the file at the path with the bytes, all at once: they go to a new file beside it,
// which is then renamed over it, keeping the old file's permissions. Where the path is a link of
// the user's own, the link stays and its target is replaced, with the new file beside the target;
// a link of anyone else's is never followed, since in a shared folder another user could have
// put it there to make us overwrite a file of ours.
Replacement replaceFileBehindOwnLinks(const QString &path, const QByteArray &bytes);
