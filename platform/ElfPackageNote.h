// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

// Finds the packaging-metadata note (owner "FDO", type 0xcafe1a7e) in a PT_NOTE segment of an
// ELF file held in memory, and reads the "version" of its JSON payload: one to four decimal
// numbers of 0..65535 joined by dots, missing parts counting as 0. ELF32 and ELF64 in either byte
// order. Any bytes at all may come in; a file that is not such an ELF file, or whose note or
// version is malformed, gives false and leaves the numbers alone.
bool readPackageNoteVersion(const unsigned char *data, std::size_t size, unsigned &major,
                            unsigned &minor, unsigned &build, unsigned &revision);
