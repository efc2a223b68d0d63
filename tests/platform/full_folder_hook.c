// SPDX-License-Identifier: MIT
/* Preloaded into the probe by the single-instance test: a folder that takes no new file, as one
 * out of inodes, over its quota or on a read-only file system does.
 *
 *   QUILLMERE_FULL_FOLDER  absolute folder in which every open that creates a file fails
 *   QUILLMERE_FULL_ERROR   the error it fails with: ENOSPC, EDQUOT or EROFS
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

static int full_error(void)
{
    const char *name = getenv("QUILLMERE_FULL_ERROR");
    if (name && strcmp(name, "EDQUOT") == 0)
        return EDQUOT;
    if (name && strcmp(name, "EROFS") == 0)
        return EROFS;
    return ENOSPC;
}

/* A file that does not exist yet, directly in the full folder. */
static int refused(const char *path, int flags)
{
    const char *folder = getenv("QUILLMERE_FULL_FOLDER");
    if (!(flags & O_CREAT) || !folder || !path)
        return 0;
    const size_t length = strlen(folder);
    struct stat info;
    return strncmp(path, folder, length) == 0 && path[length] == '/'
        && !strchr(path + length + 1, '/') && stat(path, &info) != 0;
}

#define HOOK(name, ...)                                                                            \
    {                                                                                              \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        const mode_t mode = (flags & O_CREAT) ? (mode_t)va_arg(arguments, int) : 0;                \
        va_end(arguments);                                                                         \
        if (refused(path, flags)) {                                                                \
            errno = full_error();                                                                  \
            return -1;                                                                             \
        }                                                                                          \
        static int (*real)();                                                                      \
        if (!real)                                                                                 \
            real = (int (*)())dlsym(RTLD_NEXT, name);                                              \
        return real(__VA_ARGS__, mode);                                                            \
    }

int open(const char *path, int flags, ...) HOOK("open", path, flags) int open64(const char *path,
                                                                                int flags, ...)
    HOOK("open64", path, flags) int openat(int dirfd, const char *path, int flags, ...)
        HOOK("openat", dirfd, path, flags) int openat64(int dirfd, const char *path, int flags, ...)
            HOOK("openat64", dirfd, path, flags)
