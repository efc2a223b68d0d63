// SPDX-License-Identifier: MIT
/* Preloaded into the log-writing child by the file test. It counts the write calls on
 * descriptors open on a file named data.dat and fails one of them part way, as a failing disk
 * does: it writes only some of the bytes, then reports an I/O error.
 *
 *   QUILLMERE_FAIL_WRITE  "N:BYTES": the Nth such write puts down only BYTES bytes and fails.
 */
#define _GNU_SOURCE
#include "support/descriptor_path.h"
#include "support/partial_write.h"

#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int failing_write;
static long failing_bytes;
static int write_count;

__attribute__((constructor)) static void read_settings(void)
{
    const char *setting = getenv("QUILLMERE_FAIL_WRITE");
    if (!setting || sscanf(setting, "%d:%ld", &failing_write, &failing_bytes) != 2)
        failing_write = 0;
}

static int names_log(int fd)
{
    char target[PATH_MAX];
    if (!descriptor_path(fd, target, sizeof target))
        return 0;
    const char *slash = strrchr(target, '/');
    return strcmp(slash ? slash + 1 : target, "data.dat") == 0;
}

ssize_t write(int fd, const void *buffer, size_t count)
{
    static ssize_t (*real)(int, const void *, size_t);
    if (!real)
        real = (ssize_t(*)(int, const void *, size_t))dlsym(RTLD_NEXT, "write");
    if (failing_write <= 0 || !names_log(fd) || ++write_count != failing_write)
        return real(fd, buffer, count);
    write_part(real, fd, buffer, count, failing_bytes);
    errno = EIO;
    return -1;
}
