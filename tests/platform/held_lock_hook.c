// SPDX-License-Identifier: MIT
/* Preloaded into the program by the lock test, to hold a start at the two moments around which
 * the lock's file can be changed under it:
 *
 * - the first flock() on a file named Quillmere.lock waits, after printing "flock held" on
 *   stderr, until the program's standard input ends, and only then takes the lock;
 * - the watch on the lock's path that the program sets once it runs stops the program with
 *   SIGSTOP first, so that the test can start another copy while this one holds what it took.
 */
#define _GNU_SOURCE
#include "support/descriptor_path.h"

#include <dlfcn.h>
#include <limits.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static const char lock_name[] = "Quillmere.lock";

static int ends_with_lock_name(const char *path)
{
    const size_t length = strlen(path);
    const size_t name = sizeof lock_name - 1;
    return length >= name && strcmp(path + length - name, lock_name) == 0;
}

static int names_lock(int fd)
{
    char target[PATH_MAX];
    return descriptor_path(fd, target, sizeof target) && ends_with_lock_name(target);
}

int flock(int fd, int operation)
{
    static int (*real)(int, int);
    static int held;
    if (!real)
        real = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
    if (!held && names_lock(fd)) {
        held = 1;
        static const char said[] = "flock held\n";
        if (write(STDERR_FILENO, said, sizeof said - 1) < 0)
            return -1;
        char buffer[64];
        while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {}
    }
    return real(fd, operation);
}

int inotify_add_watch(int fd, const char *path, uint32_t mask)
{
    static int (*real)(int, const char *, uint32_t);
    static int stopped;
    if (!real)
        real = (int (*)(int, const char *, uint32_t))dlsym(RTLD_NEXT, "inotify_add_watch");
    if (!stopped && path && ends_with_lock_name(path)) {
        stopped = 1;
        raise(SIGSTOP);
    }
    return real(fd, path, mask);
}
