// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

#include <cstddef>

// The package note found by walking an ELF file with the system's own <elf.h> layouts: the
// program headers, then the notes of each PT_NOTE segment, name and descriptor each padded to
// the segment's note alignment (8 when the segment is aligned so, else 4). The first package
// note of the first segment that holds one decides; a note running past its segment ends that
// segment's walk.
struct PackageNoteLookup
{
    bool found = false;
    QByteArray descriptor;
};

PackageNoteLookup findPackageNote(const unsigned char *data, std::size_t size);

enum class PayloadVersion {
    Valid, // the payload is a JSON object whose "version" is a valid version, in `parts`
    Invalid, // the payload has no valid version
    Unknown, // the payload is JSON this reference does not parse (escapes, numbers, nesting ...)
};

// The descriptor holds a NUL-terminated JSON object; its "version" string is one to four
// numbers of one to five digits, each at most 65535, joined by dots; missing parts are 0.
PayloadVersion versionOfPayload(const QByteArray &descriptor, unsigned (&parts)[4]);
