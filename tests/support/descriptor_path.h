/* SPDX-License-Identifier: MIT */
#pragma once
/* For the preloaded hooks: the path of what a descriptor is open on, as the kernel shows it in
 * /proc/self/fd. */

#include <stdio.h>
#include <sys/types.h>
#include <unistd.h>

/* Fills path (of the given size) and returns 1, or returns 0 when there is none. */
static inline int descriptor_path(int fd, char *path, size_t size)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, size - 1);
    if (length <= 0)
        return 0;
    path[length] = '\0';
    return 1;
}
