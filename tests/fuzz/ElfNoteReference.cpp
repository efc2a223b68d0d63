// SPDX-License-Identifier: MIT
#include "ElfNoteReference.h"

#include <QList>
#include <QMap>

#include <elf.h>

#include <cstdint>
#include <cstring>

namespace {

// Finds the package note in an ELF file and reads the version from its JSON payload, as a
// yardstick for the program's reader. findPackageNote settles byte order and class, walkFile goes
// through the PT_NOTE segments and walkSegment through the notes in each, stopping at the first
// match. The descriptor found there is what versionOfPayload takes. Offsets and sizes from the
// file are checked against the bytes available before they are followed.
constexpr std::uint32_t kPackageNoteType = 0xcafe1a7e;

// Moves the lowest byte of value into result on each pass, so the 16-bit 0x1234 gives 0x34, then
// 0x3412. T has to be unsigned for the shifts to bring in zeros.
template<typename T>
T swapped(T value)
{
    T result = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        result = T(result << 8) | T(value & 0xff);
        value = T(value >> 8);
    }
    return result;
}

// Reads a T from the file and brings it into the host's order.
template<typename T>
T fileValue(const unsigned char *at, bool foreignOrder)
{
    T value;
    // Copied rather than dereferenced, because a note can start at an address not aligned for T.
    std::memcpy(&value, at, sizeof value);
    return foreignOrder ? swapped(value) : value;
}

// Works only for an alignment that is a power of two: 13 at 4 becomes (13 + 3) & ~3 = 16.
std::uint64_t roundUp(std::uint64_t value, std::uint64_t alignment)
{
    return (value + alignment - 1) & ~(alignment - 1);
}

PackageNoteLookup walkSegment(const unsigned char *segment, std::uint64_t length,
                              std::uint64_t alignment, bool foreign)
{
    std::uint64_t at = 0;
    while (length - at >= sizeof(Elf32_Nhdr)) {
        const unsigned char *note = segment + at;
        const std::uint64_t nameSize = fileValue<Elf32_Word>(note, foreign);
        const std::uint64_t descSize = fileValue<Elf32_Word>(note + 4, foreign);
        const std::uint32_t type = fileValue<Elf32_Word>(note + 8, foreign);
        // Header and name are padded together: 12 + 5 bytes end at 17, so the descriptor starts at
        // 20 with alignment 4 and at 24 with 8. The 32-bit sizes are widened to 64 bits first, so
        // the sum cannot wrap.
        const std::uint64_t descAt = at + roundUp(sizeof(Elf32_Nhdr) + nameSize, alignment);
        // The first test keeps length - descAt from wrapping in the second.
        if (descAt > length || descSize > length - descAt)
            break;
        // The size of 4 counts the terminating NUL, which memcmp compares too.
        if (type == kPackageNoteType && nameSize == 4
            && std::memcmp(note + sizeof(Elf32_Nhdr), "FDO", 4) == 0)
            return {true,
                    QByteArray(reinterpret_cast<const char *>(segment + descAt), int(descSize))};
        const std::uint64_t next = descAt + roundUp(descSize, alignment);
        // The padding after the last descriptor may be cut off: with length 30, a 13-byte
        // descriptor at 16 fits, but next is 32. Going on would make length - at wrap in the loop
        // condition.
        if (next > length)
            break;
        at = next;
    }
    return {};
}

template<typename Ehdr, typename Phdr>
PackageNoteLookup walkFile(const unsigned char *data, std::size_t size, bool foreign)
{
    if (size < sizeof(Ehdr))
        return {};
    Ehdr header;
    std::memcpy(&header, data, sizeof header);
    const std::uint64_t tableAt = foreign ? swapped(header.e_phoff) : header.e_phoff;
    const std::uint64_t entrySize = foreign ? swapped(header.e_phentsize) : header.e_phentsize;
    const std::uint64_t entries = foreign ? swapped(header.e_phnum) : header.e_phnum;
    // Entries larger than Phdr are accepted and serve as the stride. Both factors are 16-bit
    // values, so their 64-bit product cannot overflow.
    if (entrySize < sizeof(Phdr) || tableAt > size || entrySize * entries > size - tableAt)
        return {};
    for (std::uint64_t i = 0; i < entries; ++i) {
        Phdr entry;
        std::memcpy(&entry, data + tableAt + i * entrySize, sizeof entry);
        const std::uint32_t type = foreign ? swapped(entry.p_type) : entry.p_type;
        const std::uint64_t offset = foreign ? swapped(entry.p_offset) : entry.p_offset;
        const std::uint64_t length = foreign ? swapped(entry.p_filesz) : entry.p_filesz;
        const std::uint64_t alignment = foreign ? swapped(entry.p_align) : entry.p_align;
        // A segment that runs outside the file is skipped, and later ones are still searched.
        if (type != PT_NOTE || offset > size || length > size - offset)
            continue;
        // Any alignment other than 8, including 0 and 1, is walked as 4.
        const PackageNoteLookup lookup =
            walkSegment(data + offset, length, alignment == 8 ? 8 : 4, foreign);
        if (lookup.found)
            return lookup;
    }
    return {};
}

// A small JSON reader: an object of string members whose strings hold printable ASCII without
// escapes. Anything else is left to the real parser.
class MiniJson
{
public:
    explicit MiniJson(const QByteArray &text)
        : m_text(text)
    {}

    // Succeeds only if the whole text is one object. On failure, members may already hold the
    // pairs read so far.
    bool readObject(QMap<QByteArray, QByteArray> &members)
    {
        space();
        if (!take('{'))
            return false;
        space();
        if (!take('}')) {
            do {
                space();
                QByteArray key, value;
                if (!readString(key))
                    return false;
                space();
                if (!take(':'))
                    return false;
                space();
                // A repeated key is refused, so no choice between its values is ever made here.
                if (!readString(value) || members.contains(key))
                    return false;
                members.insert(key, value);
                // After a comma another key must follow, so {"a":"b",} fails.
                space();
            } while (take(','));
            if (!take('}'))
                return false;
        }
        space();
        return m_pos == m_text.size();
    }

private:
    void space()
    {
        while (m_pos < m_text.size()
               && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\n'
                   || m_text[m_pos] == '\r'))
            ++m_pos;
    }
    bool take(char c)
    {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool readString(QByteArray &value)
    {
        if (!take('"'))
            return false;
        for (; m_pos < m_text.size(); ++m_pos) {
            const char c = m_text[m_pos];
            if (c == '"') {
                ++m_pos;
                return true;
            }
            // Bytes from 0x80 up are refused whether char is signed (they are negative) or
            // unsigned (they exceed 0x7e).
            if (c < 0x20 || c > 0x7e || c == '\\')
                return false;
            value.append(c);
        }
        return false;
    }

    // Held by reference, so the text must outlive the reader.
    const QByteArray &m_text;
    int m_pos = 0;
};

// Takes one to four decimal fields and sets missing ones to 0: "1.2" gives 1, 2, 0, 0, while
// "1..2" fails on its empty field. parts is written only on success.
bool parseVersion(const QByteArray &text, unsigned (&parts)[4])
{
    const QList<QByteArray> fields = text.split('.');
    if (fields.size() > 4)
        return false;
    unsigned values[4] = {0, 0, 0, 0};
    for (int i = 0; i < fields.size(); ++i) {
        const QByteArray &field = fields[i];
        // At most five digits, leading zeros included, keep toUInt within range; 99999 still
        // converts and then fails the limit below.
        if (field.isEmpty() || field.size() > 5)
            return false;
        for (const char c : field) {
            if (c < '0' || c > '9')
                return false;
        }
        values[i] = field.toUInt();
        if (values[i] > 65535)
            return false;
    }
    std::memcpy(parts, values, sizeof values);
    return true;
}

} // namespace

PackageNoteLookup findPackageNote(const unsigned char *data, std::size_t size)
{
    // The length test comes first, as it covers the magic and the identification bytes read below.
    if (size < EI_NIDENT || std::memcmp(data, ELFMAG, SELFMAG) != 0)
        return {};
    const bool hostBig = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;
    bool fileBig;
    switch (data[EI_DATA]) {
    case ELFDATA2LSB: fileBig = false; break;
    case ELFDATA2MSB: fileBig = true; break;
    default: return {};
    }
    switch (data[EI_CLASS]) {
    // Values are swapped only when the file's order differs from the host's.
    case ELFCLASS32: return walkFile<Elf32_Ehdr, Elf32_Phdr>(data, size, fileBig != hostBig);
    case ELFCLASS64: return walkFile<Elf64_Ehdr, Elf64_Phdr>(data, size, fileBig != hostBig);
    default: return {};
    }
}

PayloadVersion versionOfPayload(const QByteArray &descriptor, unsigned (&parts)[4])
{
    // The JSON ends at the first NUL, and bytes after it are ignored; a descriptor without one is
    // Invalid.
    const int nul = descriptor.indexOf('\0');
    if (nul < 0)
        return PayloadVersion::Invalid;
    const QByteArray json = descriptor.left(nul);
    QMap<QByteArray, QByteArray> members;
    // Unknown rather than Invalid, since text refused here, such as one with escapes or a nested
    // value, can still be proper JSON.
    if (!MiniJson(json).readObject(members))
        return PayloadVersion::Unknown;
    if (!members.contains("version"))
        return PayloadVersion::Invalid;
    return parseVersion(members.value("version"), parts) ? PayloadVersion::Valid
                                                         : PayloadVersion::Invalid;
}
