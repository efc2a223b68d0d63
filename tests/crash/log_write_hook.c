// SPDX-License-Identifier: MIT
/* Preloaded into the program by the crash test. It watches the calls by which the log data.dat
 * is replaced: the temporary file beside it (created, written, synced, linked, closed) and the
 * rename onto data.dat, named by path or relative to a folder held open. Each such call is one
 * numbered event.
 *
 *   QUILLMERE_HOOK_DIR    absolute folder of the watched data.dat (required)
 *   QUILLMERE_HOOK_TRACE  file that receives one line per event: "N call bytes target"
 *   QUILLMERE_HOOK_STOP   "N:before", "N:after" or "N:partial:BYTES": at event N the process
 *                         stops itself with SIGSTOP, before the call, after it, or (for a write)
 *                         after only BYTES of it, and waits there for the test's SIGKILL.
 */
#define _GNU_SOURCE
#include "support/descriptor_path.h"
#include "support/partial_write.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

// Wraps the libc file calls of the host process so that a test can freeze it at one exact step of
// a log replacement. A constructor loads the settings before main. Afterwards a matching open
// stores its descriptor in temp_fd, and the write, sync, close and linkat wrappers recognise the
// temporary file by that number alone, while renames are matched by their target path. A watched
// call runs begin_event, then the real function, then end_event, sharing one counter, so event
// numbers follow call order. Calls that do not match go straight to the real function.
enum stop_kind { STOP_NONE, STOP_BEFORE, STOP_AFTER, STOP_PARTIAL };

static const char log_name[] = "data.dat";
static char watched_dir[PATH_MAX];
static int trace_fd = -1;
// Holds one descriptor at a time: a later matching open replaces it, and -1 means that no
// temporary file is open.
static int temp_fd = -1;
static int event_count;
// Events count from 1, so the initial 0 matches none of them.
static int stop_event;
static enum stop_kind stop_kind = STOP_NONE;
static long partial_bytes;

static void *next_symbol(const char *name)
{
    // RTLD_NEXT looks only behind this library in the search order. A plain lookup could return
    // the wrapper itself, which would then call itself without end.
    return dlsym(RTLD_NEXT, name);
}

/* Declares `real`, the next definition of the function in the library search order. */
#define REAL(type, name, ...)                                                                      \
    static type (*real)(__VA_ARGS__);                                                              \
    if (!real) {                                                                                   \
        real = (type(*)(__VA_ARGS__))next_symbol(name);                                            \
    }

__attribute__((constructor)) static void read_settings(void)
{
    const char *dir = getenv("QUILLMERE_HOOK_DIR");
    // A failed realpath may leave part of a path in the buffer, so it is emptied. An empty
    // watched_dir makes in_watched_dir refuse every path, which turns off the open and rename
    // events, and with them the rest.
    if (!dir || !realpath(dir, watched_dir))
        watched_dir[0] = '\0';
    const char *trace = getenv("QUILLMERE_HOOK_TRACE");
    // Appending keeps the lines of earlier runs that share the trace, and O_CLOEXEC keeps the
    // descriptor out of programs the process executes.
    if (trace)
        trace_fd = open(trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const char *stop = getenv("QUILLMERE_HOOK_STOP");
    if (stop) {
        char kind[16] = "";
        // Two fields are enough: "3:after" yields 2 and "3:partial:10" yields 3. An unknown kind
        // leaves STOP_NONE, so events are traced but nothing stops.
        if (sscanf(stop, "%d:%15[a-z]:%ld", &stop_event, kind, &partial_bytes) >= 2) {
            if (strcmp(kind, "before") == 0)
                stop_kind = STOP_BEFORE;
            else if (strcmp(kind, "after") == 0)
                stop_kind = STOP_AFTER;
            else if (strcmp(kind, "partial") == 0)
                stop_kind = STOP_PARTIAL;
        }
    }
}

static const char *base_name(const char *path)
{
    // The result points into path and lives only as long as it does. A path ending in a slash
    // gives an empty name.
    const char *slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

/* The folder part of a path, resolved, compared with the watched folder. */
static int in_watched_dir(int dirfd, const char *path, int path_is_dir)
{
    if (!watched_dir[0] || !path)
        return 0;
    char folder[PATH_MAX];
    if (path_is_dir) {
        snprintf(folder, sizeof folder, "%s", path);
    } else {
        // Three cases: "a/data.dat" gives "a", "data.dat" gives ".", and "/data.dat" gives an
        // empty string, which must become "/" to name the root.
        const char *slash = strrchr(path, '/');
        if (slash)
            snprintf(folder, sizeof folder, "%.*s", (int)(slash - path), path);
        else
            snprintf(folder, sizeof folder, ".");
        if (!folder[0])
            snprintf(folder, sizeof folder, "/");
    }
    char resolved[PATH_MAX];
    // An absolute path ignores dirfd, as the *at calls themselves do, and AT_FDCWD means the
    // working directory, which realpath already starts from.
    if (folder[0] != '/' && dirfd != AT_FDCWD) {
        /* Relative to a folder held open: that folder's own path first. */
        char base[PATH_MAX];
        if (!descriptor_path(dirfd, base, sizeof base))
            return 0;
        char joined[2 * PATH_MAX + 2];
        snprintf(joined, sizeof joined, "%s/%s", base, folder);
        return realpath(joined, resolved) && strcmp(resolved, watched_dir) == 0;
    }
    if (!realpath(folder, resolved))
        return 0;
    return strcmp(resolved, watched_dir) == 0;
}

static int is_temp_name(const char *path)
{
    const char *name = base_name(path);
    // The dot is required at index 8, just past "data.dat": "data.dat.Xy12" passes, while
    // "data.dat" itself has its terminator there and fails.
    return strncmp(name, log_name, sizeof log_name - 1) == 0 && name[sizeof log_name - 1] == '.';
}

static void trace_event(int event, const char *call, long bytes, const char *target)
{
    if (trace_fd < 0)
        return;
    char line[PATH_MAX + 64];
    // The byte count is the size asked for, not the size written, because the line goes out before
    // the call is made.
    const int length = snprintf(line, sizeof line, "%d %s %ld %s\n", event, call, bytes,
                                target ? base_name(target) : "-");
    REAL(ssize_t, "write", int, const void *, size_t);
    if (length > 0)
        real(trace_fd, line, (size_t)length);
}

static void stop_here(void)
{
    // SIGSTOP cannot be caught, blocked or ignored and halts all threads, so the process changes
    // no file while the test prepares its kill.
    raise(SIGSTOP);
    /* The test kills the process while it stands still; should it ever go on, it must not write
     * anything more. */
    _exit(99);
}

/* Numbers the event and stops before it when asked; returns the event's number. */
static int begin_event(const char *call, long bytes, const char *target)
{
    // Counting and tracing come before the real call, so the trace already names the event at
    // which the process stops, and the errno of the real call is not overwritten by the trace
    // write.
    const int event = ++event_count;
    trace_event(event, call, bytes, target);
    if (event == stop_event && stop_kind == STOP_BEFORE)
        stop_here();
    return event;
}

static void end_event(int event)
{
    // Runs whether or not the real call succeeded. STOP_PARTIAL is not handled here or in
    // begin_event, so on anything but a write it stops nothing.
    if (event == stop_event && stop_kind == STOP_AFTER)
        stop_here();
}

static int watch_open(int dirfd, const char *path, int flags, int fd)
{
    // A failed open gets no number, and returning at once keeps its errno for the caller.
    if (fd < 0)
        return fd;
    // O_TMPFILE shares a bit with O_DIRECTORY, so all its bits must be compared; a simple non-zero
    // test would also match opening a folder. With it, path names the folder itself, hence the 1.
    if ((flags & O_TMPFILE) == O_TMPFILE
            ? in_watched_dir(dirfd, path, 1)
            : ((flags & O_CREAT) && is_temp_name(path) && in_watched_dir(dirfd, path, 0))) {
        temp_fd = fd;
        // The file is already open when the event is numbered, so "before" and "after" both stop
        // with it in place.
        const int event = begin_event("open", 0, path);
        end_event(event);
    }
    return fd;
}

static mode_t mode_argument(int flags, va_list arguments)
{
    // The caller passes a mode only with these flags, and reading an argument that was not passed
    // is undefined. Otherwise the wrappers hand on 0, which open ignores.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(arguments, int)
                                                                 : 0;
}

int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = mode_argument(flags, arguments);
    va_end(arguments);
    REAL(int, "open", const char *, int, ...);
    return watch_open(AT_FDCWD, path, flags, real(path, flags, mode));
}

int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = mode_argument(flags, arguments);
    va_end(arguments);
    REAL(int, "open64", const char *, int, ...);
    return watch_open(AT_FDCWD, path, flags, real(path, flags, mode));
}

int openat(int dirfd, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = mode_argument(flags, arguments);
    va_end(arguments);
    REAL(int, "openat", int, const char *, int, ...);
    return watch_open(dirfd, path, flags, real(dirfd, path, flags, mode));
}

int openat64(int dirfd, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = mode_argument(flags, arguments);
    va_end(arguments);
    REAL(int, "openat64", int, const char *, int, ...);
    return watch_open(dirfd, path, flags, real(dirfd, path, flags, mode));
}

ssize_t write(int fd, const void *buffer, size_t count)
{
    REAL(ssize_t, "write", int, const void *, size_t);
    // The test for a negative fd matters while temp_fd is -1: write(-1) would otherwise count as
    // an event.
    if (fd < 0 || fd != temp_fd)
        return real(fd, buffer, count);
    const int event = begin_event("write", (long)count, NULL);
    if (event == stop_event && stop_kind == STOP_PARTIAL) {
        // The real function is handed over, so the shortened write is not numbered again.
        // stop_here does not return, so the full write below is not reached.
        write_part(real, fd, buffer, count, partial_bytes);
        stop_here();
    }
    const ssize_t written = real(fd, buffer, count);
    end_event(event);
    return written;
}

int fsync(int fd)
{
    REAL(int, "fsync", int);
    if (fd < 0 || fd != temp_fd)
        return real(fd);
    const int event = begin_event("fsync", 0, NULL);
    const int result = real(fd);
    end_event(event);
    return result;
}

int fdatasync(int fd)
{
    REAL(int, "fdatasync", int);
    if (fd < 0 || fd != temp_fd)
        return real(fd);
    const int event = begin_event("fdatasync", 0, NULL);
    const int result = real(fd);
    end_event(event);
    return result;
}

int close(int fd)
{
    REAL(int, "close", int);
    if (fd < 0 || fd != temp_fd)
        return real(fd);
    const int event = begin_event("close", 0, NULL);
    // Forgotten before the real close, because the number may be reused by another open as soon as
    // it is free, and that file's writes would then be counted.
    temp_fd = -1;
    const int result = real(fd);
    end_event(event);
    return result;
}

/* QSaveFile links an unnamed temporary file through /proc/self/fd/N. */
static int links_temp_file(const char *path)
{
    char expected[64];
    // With temp_fd 7 only "/proc/self/fd/7" matches. The link must come before the close, which
    // resets temp_fd.
    snprintf(expected, sizeof expected, "/proc/self/fd/%d", temp_fd);
    return temp_fd >= 0 && path && strcmp(path, expected) == 0;
}

int linkat(int olddirfd, const char *oldpath, int newdirfd, const char *newpath, int flags)
{
    REAL(int, "linkat", int, const char *, int, const char *, int);
    if (!links_temp_file(oldpath))
        return real(olddirfd, oldpath, newdirfd, newpath, flags);
    const int event = begin_event("linkat", 0, newpath);
    const int result = real(olddirfd, oldpath, newdirfd, newpath, flags);
    end_event(event);
    return result;
}

static int renames_onto_log(int newdirfd, const char *newpath)
{
    // The cheap name test runs first, so unrelated renames skip resolving folders. The source path
    // and temp_fd are not consulted, since the temporary file may be closed by now.
    return newpath && strcmp(base_name(newpath), log_name) == 0
        && in_watched_dir(newdirfd, newpath, 0);
}

int rename(const char *oldpath, const char *newpath)
{
    REAL(int, "rename", const char *, const char *);
    // Plain rename has no folder descriptor, so a relative target is resolved from the working
    // directory.
    if (!renames_onto_log(AT_FDCWD, newpath))
        return real(oldpath, newpath);
    const int event = begin_event("rename", 0, newpath);
    const int result = real(oldpath, newpath);
    end_event(event);
    return result;
}

int renameat(int olddirfd, const char *oldpath, int newdirfd, const char *newpath)
{
    REAL(int, "renameat", int, const char *, int, const char *);
    if (!renames_onto_log(newdirfd, newpath))
        return real(olddirfd, oldpath, newdirfd, newpath);
    const int event = begin_event("renameat", 0, newpath);
    const int result = real(olddirfd, oldpath, newdirfd, newpath);
    end_event(event);
    return result;
}

int renameat2(int olddirfd, const char *oldpath, int newdirfd, const char *newpath,
              unsigned int flags)
{
    REAL(int, "renameat2", int, const char *, int, const char *, unsigned int);
    // Only the new path's descriptor decides the match; the old path and the flags pass through
    // unchanged.
    if (!renames_onto_log(newdirfd, newpath))
        return real(olddirfd, oldpath, newdirfd, newpath, flags);
    const int event = begin_event("renameat2", 0, newpath);
    const int result = real(olddirfd, oldpath, newdirfd, newpath, flags);
    end_event(event);
    return result;
}
