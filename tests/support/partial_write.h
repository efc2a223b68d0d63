/* SPDX-License-Identifier: MIT */
#pragma once
/* For the preloaded hooks: puts down only the first BYTES of a write through the real write, as
 * a write cut short does. */

#include <stddef.h>
#include <sys/types.h>

typedef ssize_t (*write_function)(int, const void *, size_t);

static inline void write_part(write_function real, int fd, const void *buffer, size_t count,
                              long bytes)
{
    const size_t part = bytes >= 0 && (size_t)bytes < count ? (size_t)bytes : count;
    for (size_t done = 0; done < part;) {
        const ssize_t written = real(fd, (const char *)buffer + done, part - done);
        if (written <= 0)
            break;
        done += (size_t)written;
    }
}
