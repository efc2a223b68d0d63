// SPDX-License-Identifier: MIT
#pragma once

// Reads the four 16-bit parts of a file's own version. Returns false, leaving the numbers alone,
// when the file carries no readable version. The path is UTF-16 on Windows and UTF-32 elsewhere,
// whatever wchar_t holds.
bool readFileVersion(const wchar_t *path, unsigned &major, unsigned &minor, unsigned &build,
                     unsigned &revision);
