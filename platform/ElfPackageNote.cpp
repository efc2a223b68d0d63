// SPDX-License-Identifier: MIT
#include "platform/ElfPackageNote.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstring>

namespace {

// Finds the program version that a package note carries inside an ELF image held in memory.
// readPackageNoteVersion() checks the identification bytes, picks the field layout and byte order
// from them, and hands the PT_NOTE segments one after another to findInSegment(). The first
// package note met goes on to parsePayload() and parseVersion(), and its result ends the search,
// good or bad. The caller's four numbers are written only on success.
constexpr std::uint64_t kProgramHeaderNote = 4; // PT_NOTE
constexpr std::uint64_t kPackageNoteType = 0xcafe1a7e;
constexpr char kPackageNoteOwner[] = "FDO"; // with its NUL, as the note stores it

// Bounds-checked access to the file's bytes in the file's own byte order. Every offset and
// length comes from the file, so all arithmetic is done in 64 bits against what remains.
class ElfBytes
{
public:
    ElfBytes(const unsigned char *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {}

    void setBigEndian(bool bigEndian) { m_bigEndian = bigEndian; }

    bool contains(std::uint64_t offset, std::uint64_t length) const
    {
        // Compared by subtraction because offset + length could wrap around; the first test keeps
        // the subtraction from doing so. With 100 bytes, offset 90 and length 20 fail, as only 10
        // remain.
        return offset <= m_size && length <= m_size - offset;
    }

    // Leaves the value untouched when the bytes are not all there.
    bool read(std::uint64_t offset, unsigned width, std::uint64_t &value) const
    {
        if (!contains(offset, width))
            return false;
        value = 0;
        for (unsigned i = 0; i < width; ++i) {
            // Takes the most significant byte first in either order: the little-endian bytes 34 12
            // are read from the end, giving 0x12 and then 0x1234.
            const unsigned char byte = m_data[offset + (m_bigEndian ? i : width - 1 - i)];
            value = (value << 8) | byte;
        }
        return true;
    }

    // Checks nothing itself: the caller must have shown that the bytes it will use lie inside the
    // file.
    const unsigned char *at(std::uint64_t offset) const { return m_data + offset; }

private:
    const unsigned char *m_data;
    std::size_t m_size;
    bool m_bigEndian = false;
};

// Where the fields of the ELF header and of one program header sit, and how wide they are.
struct ElfLayout
{
    unsigned headerSize;
    unsigned phoffOffset, phoffWidth;
    unsigned phentsizeOffset, phnumOffset;
    unsigned phdrSize;
    unsigned typeOffset;
    unsigned offsetOffset, filesizeOffset, alignOffset, wordWidth;
};

// Values follow the field order of ElfLayout: a 32-bit header is 52 bytes long and keeps its
// program header table offset at byte 28, 4 bytes wide.
constexpr ElfLayout kElf32{52, 28, 4, 42, 44, 32, 0, 4, 16, 28, 4};
constexpr ElfLayout kElf64{64, 32, 8, 54, 56, 56, 0, 8, 32, 48, 8};

// The alignment must not be 0. For 4, 17 becomes 20 and 20 stays 20.
std::uint64_t alignUp(std::uint64_t value, std::uint64_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// Accepts one to four decimal fields and fills the absent ones with 0, so "1.2" gives 1, 2, 0, 0.
// The parts are written only once every field has passed.
bool parseVersion(const QString &text, unsigned (&parts)[4])
{
    const QStringList fields = text.split(QLatin1Char('.'));
    if (fields.size() > 4)
        return false;
    unsigned values[4] = {0, 0, 0, 0};
    for (int i = 0; i < fields.size(); ++i) {
        const QString &field = fields.at(i);
        // Five digits reach at most 99999, so the sum below cannot overflow before the 16-bit
        // limit is tested. Empty text arrives as one empty field and is refused here too.
        if (field.isEmpty() || field.size() > 5)
            return false;
        unsigned value = 0;
        for (const QChar c : field) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            value = value * 10 + unsigned(c.unicode() - '0');
        }
        if (value > 0xffff)
            return false;
        values[i] = value;
    }
    std::memcpy(parts, values, sizeof values);
    return true;
}

// The payload is a NUL-terminated JSON object; whatever follows the NUL is padding.
bool parsePayload(const unsigned char *payload, std::uint64_t size, unsigned (&parts)[4])
{
    const void *nul = std::memchr(payload, '\0', size);
    if (!nul)
        return false;
    const int length = int(static_cast<const unsigned char *>(nul) - payload);
    QJsonParseError error;
    // fromRawData() does not copy, so the payload has to stay in memory until parsing is done.
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char *>(payload), length), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonValue version = document.object().value(QLatin1String("version"));
    // A missing key yields an undefined value, which is not a string, so it is refused as well.
    return version.isString() && parseVersion(version.toString(), parts);
}

// Walks the notes of one PT_NOTE segment. The first package note decides.
bool findInSegment(const ElfBytes &bytes, std::uint64_t start, std::uint64_t size,
                   std::uint64_t alignment, bool &found, unsigned (&parts)[4])
{
    std::uint64_t position = 0;
    // A note opens with three 4-byte words. The position never passes the size, so the subtraction
    // cannot wrap, and the three reads stay inside the segment the caller has checked.
    while (size - position >= 12) {
        std::uint64_t nameSize = 0, descSize = 0, type = 0;
        bytes.read(start + position, 4, nameSize);
        bytes.read(start + position + 4, 4, descSize);
        bytes.read(start + position + 8, 4, type);
        // The name and the payload each start on the alignment, counted from the note's start.
        const std::uint64_t nameStart = position + 12;
        // A 5-byte name ends at byte 17, so the payload starts at 20 for alignment 4 and at 24 for
        // alignment 8.
        const std::uint64_t descOffset = alignUp(12 + nameSize, alignment);
        const std::uint64_t descStart = position + descOffset;
        // Sizes that run past the segment end its walk with nothing found, which lets the caller
        // try the next segment.
        if (descStart > size || descSize > size - descStart)
            return false;
        if (type == kPackageNoteType && nameSize == sizeof kPackageNoteOwner
            && std::memcmp(bytes.at(start + nameStart), kPackageNoteOwner, sizeof kPackageNoteOwner)
                == 0) {
            // Set before parsing, so that the caller can tell an unusable package note from a
            // segment without one.
            found = true;
            return parsePayload(bytes.at(start + descStart), descSize, parts);
        }
        // At least 12 bytes further on, so the walk always ends.
        const std::uint64_t next = position + alignUp(descOffset + descSize, alignment);
        if (next > size)
            return false;
        position = next;
    }
    return false;
}

} // namespace

bool readPackageNoteVersion(const unsigned char *data, std::size_t size, unsigned &major,
                            unsigned &minor, unsigned &build, unsigned &revision)
{
    if (!data)
        return false;
    ElfBytes bytes(data, size);
    // The 16 identification bytes must be present before the class and byte order are read
    // straight from the data.
    if (!bytes.contains(0, 16) || std::memcmp(data, "\177ELF", 4) != 0)
        return false;
    const unsigned char elfClass = data[4], byteOrder = data[5];
    if ((elfClass != 1 && elfClass != 2) || (byteOrder != 1 && byteOrder != 2))
        return false;
    const ElfLayout &layout = elfClass == 1 ? kElf32 : kElf64;
    bytes.setBigEndian(byteOrder == 2);
    // Once the whole header is known to be there, the three reads of its fields cannot fail.
    if (!bytes.contains(0, layout.headerSize))
        return false;

    std::uint64_t tableOffset = 0, entrySize = 0, entryCount = 0;
    bytes.read(layout.phoffOffset, layout.phoffWidth, tableOffset);
    bytes.read(layout.phentsizeOffset, 2, entrySize);
    bytes.read(layout.phnumOffset, 2, entryCount);
    // Entries may be longer than the layout needs, since the loop steps by the file's own entry
    // size. Both factors are 16-bit values, so their product cannot overflow.
    if (entrySize < layout.phdrSize || !bytes.contains(tableOffset, entrySize * entryCount))
        return false;

    for (std::uint64_t i = 0; i < entryCount; ++i) {
        const std::uint64_t entry = tableOffset + i * entrySize;
        std::uint64_t type = 0, offset = 0, fileSize = 0, alignment = 0;
        bytes.read(entry + layout.typeOffset, 4, type);
        if (type != kProgramHeaderNote)
            continue;
        bytes.read(entry + layout.offsetOffset, layout.wordWidth, offset);
        bytes.read(entry + layout.filesizeOffset, layout.wordWidth, fileSize);
        bytes.read(entry + layout.alignOffset, layout.wordWidth, alignment);
        // A segment reaching past the end of the file is passed over; a later one may still hold
        // the note.
        if (!bytes.contains(offset, fileSize))
            continue;
        // Notes are aligned to 4 bytes, or to 8 in a segment aligned so (as readelf reads them).
        bool found = false;
        // Left unset here, as the parts are read only after findInSegment() has returned true and
        // filled them.
        unsigned parts[4];
        if (findInSegment(bytes, offset, fileSize, alignment == 8 ? 8 : 4, found, parts)) {
            major = parts[0];
            minor = parts[1];
            build = parts[2];
            revision = parts[3];
            return true;
        }
        if (found)
            return false;
    }
    return false;
}
