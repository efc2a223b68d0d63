// SPDX-License-Identifier: MIT
// A Windows console program that prints the application version exactly as start-up forms it:
// the file version of its own executable, or 1.0.0.0 when that cannot be read.

#include "platform/FileVersion.h"

#include <windows.h>

#include <cstdio>
#include <vector>

int wmain()
{
    std::vector<wchar_t> path(32768);
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length == 0 || length >= path.size())
        return 2;

    unsigned major = 1, minor = 0, build = 0, revision = 0;
    unsigned readMajor = 0, readMinor = 0, readBuild = 0, readRevision = 0;
    if (readFileVersion(path.data(), readMajor, readMinor, readBuild, readRevision)) {
        major = readMajor;
        minor = readMinor;
        build = readBuild;
        revision = readRevision;
    }
    std::printf("%u.%u.%u.%u\n", major, minor, build, revision);
    return 0;
}
