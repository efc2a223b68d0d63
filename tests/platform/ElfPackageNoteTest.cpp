// SPDX-License-Identifier: MIT
// The note parser reads bytes that could be anything, so it is fed crafted ELF images: good ones
// in all four layouts, and ones broken in each field that it trusts.

#include "platform/ElfPackageNote.h"

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QtTest>

#include <functional>

namespace {

// Builds ELF images in memory and checks what readPackageNoteVersion makes of them. ElfImage lays
// out a header, a program header table and segment contents for one word size and byte order;
// typicalImage fills it with a usual pair of segments, and withField changes one field of a
// finished image. The _data methods turn these into rows, and readsVersion and rejects run the
// parser on each row. The last two tests cut and scramble whole images. Rows that patch fields
// rely on the offsets ElfImage gives and on the order of typicalImage's segments, so layout and
// rows must change together.
constexpr quint32 kPackageType = 0xcafe1a7e;
constexpr quint32 kPtLoad = 1;
constexpr quint32 kPtNote = 4;

// One program header with the bytes it points to; build() works out the file offset and size
// itself.
struct Segment
{
    quint32 type;
    QByteArray content;
    // Goes into the program header and nowhere else: build() starts each segment at a multiple of
    // 8 whatever this says.
    quint64 alignment;
};

// Builds small ELF images: the header, the program header table right after it, then each
// segment's content. Enough for the parser, which reads nothing else.
class ElfImage
{
public:
    ElfImage(bool is64, bool bigEndian)
        : m_is64(is64)
        , m_bigEndian(bigEndian)
    {}

    // Three 4-byte words (owner size, payload size, type), then owner and payload, each padded.
    // The sizes are stored without the padding, so a reader has to round them up itself to find
    // the next part.
    QByteArray note(const QByteArray &owner, quint32 type, const QByteArray &desc,
                    int alignment = 4) const
    {
        QByteArray bytes;
        append(bytes, 4, quint64(owner.size()));
        append(bytes, 4, quint64(desc.size()));
        append(bytes, 4, type);
        bytes += owner;
        // Padding is counted from the start of this note, so notes can be joined in one segment as
        // long as each one's length is a multiple of the alignment. pad() guarantees that.
        pad(bytes, alignment);
        bytes += desc;
        pad(bytes, alignment);
        return bytes;
    }

    QByteArray packageNote(const QByteArray &json, int alignment = 4) const
    {
        // QByteArrayLiteral keeps the NUL written in the literal, so the owner size is 4. The
        // payload's own NUL is counted in its size too.
        return note(QByteArrayLiteral("FDO\0"), kPackageType, json + '\0', alignment);
    }

    QByteArray build(const QList<Segment> &segments) const
    {
        const int headerSize = m_is64 ? 64 : 52;
        const int entrySize = m_is64 ? 56 : 32;
        // Fields not set below stay zero, among them the machine and the section header fields.
        QByteArray image(headerSize, '\0');
        image[0] = '\x7f';
        image[1] = 'E';
        image[2] = 'L';
        image[3] = 'F';
        image[4] = m_is64 ? 2 : 1;
        image[5] = m_bigEndian ? 2 : 1;
        image[6] = 1;
        put(image, 16, 2, 2); // ET_EXEC
        // The program header table's offset, entry size and entry count sit at different places in
        // the two classes, and the offset is 8 bytes wide in one and 4 in the other.
        put(image, m_is64 ? 32 : 28, m_is64 ? 8 : 4, quint64(headerSize));
        put(image, m_is64 ? 54 : 42, 2, quint64(entrySize));
        put(image, m_is64 ? 56 : 44, 2, quint64(segments.size()));

        QByteArray table(entrySize * segments.size(), '\0');
        QByteArray contents;
        // Stays equal to header, table and contents so far, so padding bytes and segment bytes
        // must each be added to both `contents` and `offset`. With two 32-bit entries it starts at
        // 52 + 64 = 116, and four zero bytes take the first segment to 120.
        quint64 offset = quint64(headerSize + table.size());
        for (int i = 0; i < segments.size(); ++i) {
            const Segment &segment = segments.at(i);
            while (offset % 8) {
                contents += '\0';
                ++offset;
            }
            const int at = i * entrySize;
            put(table, at, 4, segment.type);
            const int word = m_is64 ? 8 : 4;
            // File offset, file size and alignment are the fields filled in besides the type;
            // addresses, flags and memory size stay zero.
            put(table, at + (m_is64 ? 8 : 4), word, offset);
            put(table, at + (m_is64 ? 32 : 16), word, quint64(segment.content.size()));
            put(table, at + (m_is64 ? 48 : 28), word, segment.alignment);
            contents += segment.content;
            offset += quint64(segment.content.size());
        }
        return image + table + contents;
    }

    // Overwrites a field of a built image, such as a program header's offset, in its byte order.
    void put(QByteArray &bytes, int offset, int width, quint64 value) const
    {
        // Byte i takes the bits that the byte order puts there: 0x1000 in 4 bytes becomes 00 10 00
        // 00 little-endian and 00 00 10 00 big-endian. The bytes must exist already, since put()
        // is meant to overwrite; a width above 8 would shift past the value.
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (m_bigEndian ? width - 1 - i : i);
            bytes[offset + i] = char((value >> shift) & 0xff);
        }
    }

    int firstEntry() const { return m_is64 ? 64 : 52; }
    // This and segmentSizeField() point into the first program header; for a later entry the
    // caller adds the entry size, 56 or 32, once per entry skipped.
    int segmentOffsetField() const { return firstEntry() + (m_is64 ? 8 : 4); }
    int segmentSizeField() const { return firstEntry() + (m_is64 ? 32 : 16); }
    int wordWidth() const { return m_is64 ? 8 : 4; }
    // Where the first segment's content starts when the table holds `segments` entries.
    int firstContent(int segments) const
    {
        // Must round the way build() does: one 64-bit entry ends at 120, which is already a
        // multiple of 8, and one 32-bit entry ends at 84, which gives 88.
        const int end = firstEntry() + segments * (m_is64 ? 56 : 32);
        return (end + 7) / 8 * 8;
    }

private:
    void append(QByteArray &bytes, int width, quint64 value) const
    {
        // Grows the array first, because put() writes over bytes that are there.
        bytes += QByteArray(width, '\0');
        put(bytes, bytes.size() - width, width, value);
    }

    static void pad(QByteArray &bytes, int alignment)
    {
        // An alignment of 0 would divide by zero, so callers pass 4 or 8.
        while (bytes.size() % alignment)
            bytes += '\0';
    }

    bool m_is64;
    bool m_bigEndian;
};

QByteArray payload(const QByteArray &version)
{
    // The version is pasted in unescaped, so a quote or backslash in it would change the JSON
    // around it.
    return "{\"type\":\"deb\",\"name\":\"quillmere\",\"version\":\"" + version + "\"}";
}

// A typical executable: the GNU notes first, then the package note.
QByteArray typicalImage(const ElfImage &elf, const QByteArray &json = payload("3.0.12.7"))
{
    // The GNU notes take 36 and 32 bytes, so the parser has to step over 68 bytes to reach the
    // package note. That note must stay last: everyTruncationIsRejected() counts on it.
    const QByteArray notes = elf.note(QByteArrayLiteral("GNU\0"), 3, QByteArray(20, '\x5a'))
        + elf.note(QByteArrayLiteral("GNU\0"), 1, QByteArray(16, '\0')) + elf.packageNote(json);
    // The note segment is the second entry, and rejects_data() skips one entry to patch it.
    return elf.build({{kPtLoad, QByteArray(64, '\0'), 0x1000}, {kPtNote, notes, 4}});
}

// Takes the image by value, so the caller's good image stays whole for the next row.
QByteArray withField(const ElfImage &elf, QByteArray image, int offset, int width, quint64 value)
{
    elf.put(image, offset, width, value);
    return image;
}

} // namespace

// Qt Test runs the private slots as tests and calls the slot with the same name plus _data first,
// to fill the rows.
class ElfPackageNoteTest : public QObject
{
    Q_OBJECT

private slots:
    void readsVersion_data();
    void readsVersion();
    void rejects_data();
    void rejects();
    void everyTruncationIsRejected();
    void damagedImagesNeverCrash();
};

void ElfPackageNoteTest::readsVersion_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("version");

    // The flags are word size, then byte order; the four pairs cover both ways of reading a
    // field's width and its bytes.
    const ElfImage le64(true, false), be64(true, true), le32(false, false), be32(false, true);
    QTest::newRow("64-bit little-endian") << typicalImage(le64) << "3.0.12.7";
    QTest::newRow("64-bit big-endian") << typicalImage(be64) << "3.0.12.7";
    QTest::newRow("32-bit little-endian") << typicalImage(le32) << "3.0.12.7";
    QTest::newRow("32-bit big-endian") << typicalImage(be32) << "3.0.12.7";

    // With no other note before it, the package note starts right at the segment's beginning.
    QTest::newRow("note alone") << le64.build(
        {{kPtNote, le64.packageNote(payload("2.10.0.305")), 4}})
                                << "2.10.0.305";
    // The first note segment holds a whole, valid note of another owner, so the parser must go on
    // to the next segment instead of giving up.
    QTest::newRow("in the second note segment") << le64.build(
        {{kPtNote, le64.note(QByteArrayLiteral("GNU\0"), 5, QByteArray(16, '\1'), 8), 8},
         {kPtNote, le64.packageNote(payload("4.3.2.1")), 4}})
                                                << "4.3.2.1";
    // Header and owner take 16 bytes and the 54-byte payload ends at 70, padded to 72.
    QTest::newRow("segment aligned to 8")
        << le64.build({{kPtNote, le64.packageNote(payload("5.6.7.8"), 8), 8}}) << "5.6.7.8";
    // 65535 is the largest part that fits 16 bits; rejects_data() has 65536 as its counterpart.
    QTest::newRow("largest parts")
        << typicalImage(le64, payload("65535.65535.65535.65535")) << "65535.65535.65535.65535";
    // Parts that the version leaves out are reported as 0, not left at the caller's values.
    QTest::newRow("one part") << typicalImage(le64, payload("7")) << "7.0.0.0";
    QTest::newRow("three parts") << typicalImage(le64, payload("1.2.3")) << "1.2.3.0";
    QTest::newRow("other keys and blanks") << typicalImage(
        le64, " { \"name\" : \"x\", \"version\" : \"9.8.7.6\", \"list\": [1, {}] } ")
                                           << "9.8.7.6";
    // The JSON ends at the first NUL, not at the payload size. The length 9 is given because a
    // plain C string would stop at the leading NUL and lose the rest.
    QTest::newRow("bytes after the payload's NUL")
        << le64.build({{kPtNote,
                        le64.note(QByteArrayLiteral("FDO\0"), kPackageType,
                                  payload("1.2.3.4") + QByteArray("\0{garbage", 9)),
                        4}})
        << "1.2.3.4";
}

void ElfPackageNoteTest::readsVersion()
{
    QFETCH(QByteArray, image);
    QFETCH(QString, version);

    // No row expects a 99, so a part that the parser fails to write shows up in the comparison.
    unsigned parts[4] = {99, 99, 99, 99};
    QVERIFY(readPackageNoteVersion(reinterpret_cast<const unsigned char *>(image.constData()),
                                   std::size_t(image.size()), parts[0], parts[1], parts[2],
                                   parts[3]));
    QCOMPARE(QStringLiteral("%1.%2.%3.%4").arg(parts[0]).arg(parts[1]).arg(parts[2]).arg(parts[3]),
             version);
}

void ElfPackageNoteTest::rejects_data()
{
    QTest::addColumn<QByteArray>("image");

    const ElfImage elf(true, false), elf32(false, true);
    const QByteArray good = typicalImage(elf);
    const QByteArray good32 = typicalImage(elf32);
    // An image whose single segment holds one note, for rows about the owner, type and payload
    // size.
    const auto note = [&elf](const QByteArray &owner, quint32 type, const QByteArray &desc) {
        return elf.build({{kPtNote, elf.note(owner, type, desc), 4}});
    };
    // A sound image around a given version text, so that the version is the only thing to object
    // to.
    const auto version = [&elf](const QByteArray &text) {
        return typicalImage(elf, payload(text));
    };

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("#!/bin/sh\necho hello\n");
    QTest::newRow("magic only") << QByteArray("\177ELF");
    // 40 bytes end inside the 64-byte header, before the entry size and count at 54 and 56.
    QTest::newRow("header cut short") << good.left(40);
    // The note itself is good, but the segment's type says it is not a note segment.
    QTest::newRow("no note segment")
        << elf.build({{kPtLoad, elf.packageNote(payload("1.2.3.4")), 4}});
    QTest::newRow("no segments") << elf.build({});
    QTest::newRow("only GNU notes")
        << elf.build({{kPtNote, elf.note(QByteArrayLiteral("GNU\0"), 3, QByteArray(20, 'x')), 4}});

    QTest::newRow("wrong owner") << note(QByteArrayLiteral("FDP\0"), kPackageType,
                                         payload("1.2.3.4") + '\0');
    // The owner size is 3 here. Padding still puts a zero byte after the letters, so the size
    // field is all that tells it from a good owner.
    QTest::newRow("owner without NUL") << note("FDO", kPackageType, payload("1.2.3.4") + '\0');
    QTest::newRow("owner GNU") << note(QByteArrayLiteral("GNU\0"), kPackageType,
                                       payload("1.2.3.4") + '\0');
    QTest::newRow("wrong type") << note(QByteArrayLiteral("FDO\0"), kPackageType + 1,
                                        payload("1.2.3.4") + '\0');
    // The 53-byte payload is followed by three zero padding bytes. They lie outside the payload
    // size and must not pass for its terminator.
    QTest::newRow("payload without NUL")
        << note(QByteArrayLiteral("FDO\0"), kPackageType, payload("1.2.3.4"));
    QTest::newRow("empty payload") << note(QByteArrayLiteral("FDO\0"), kPackageType, QByteArray());

    QTest::newRow("unfinished JSON") << typicalImage(elf, "{\"version\":\"1.2.3.4\"");
    QTest::newRow("JSON array") << typicalImage(elf, "[\"1.2.3.4\"]");
    QTest::newRow("JSON then junk") << typicalImage(elf, "{\"version\":\"1.2.3.4\"} x");
    QTest::newRow("no version key")
        << typicalImage(elf, "{\"type\":\"deb\",\"name\":\"quillmere\"}");
    QTest::newRow("version is a number") << typicalImage(elf, "{\"version\":1.2}");
    QTest::newRow("version is an object") << typicalImage(elf, "{\"version\":{\"major\":1}}");

    QTest::newRow("five parts") << version("1.2.3.4.5");
    QTest::newRow("part above 65535") << version("1.65536.0.0");
    // The last part is above 2^64, so it also catches a conversion that overflows and wraps into
    // range.
    QTest::newRow("huge part") << version("1.2.3.99999999999999999999");
    QTest::newRow("empty version") << version("");
    QTest::newRow("empty part") << version("1..3.4");
    QTest::newRow("trailing dot") << version("1.2.3.");
    QTest::newRow("leading dot") << version(".1.2.3");
    // Number conversions often accept signs and blanks; these rows require plain digits between
    // the dots.
    QTest::newRow("sign") << version("+1.2.3.4");
    QTest::newRow("minus") << version("1.-2.3.4");
    QTest::newRow("blank") << version("1.2 .3.4");
    QTest::newRow("Debian revision") << version("1.2.3-1");
    QTest::newRow("hex") << version("0x1.2.3.4");
    // The two bytes are UTF-8 for U+0661, which Unicode counts as a digit, so a check for any
    // Unicode digit would let it in.
    QTest::newRow("Arabic-Indic digits") << version("\xd9\xa1.2.3.4");

    QTest::newRow("bad class") << withField(elf, good, 4, 1, 3);
    QTest::newRow("bad byte order") << withField(elf, good, 5, 1, 0);
    // The table offset 52 is stored as 00 00 00 34 and now reads as 0x34000000, far past the end.
    QTest::newRow("big-endian read as little") << withField(elf32, good32, 5, 1, 1);
    QTest::newRow("program headers past the end")
        << withField(elf, good, 32, 8, quint64(good.size()));
    // The offset is 2^64 - 9. Adding the table's 112 bytes wraps round to 103, which looks as if
    // it were inside the 380-byte image, so a plain sum is no bounds check.
    QTest::newRow("program header offset wraps") << withField(elf, good, 32, 8, ~quint64(0) - 8);
    // 65535 entries of 56 bytes would need more than 3.6 million bytes.
    QTest::newRow("too many program headers") << withField(elf, good, 56, 2, 0xffff);
    QTest::newRow("program header entries too small") << withField(elf, good, 54, 2, 16);
    // A table of such entries has no length, so a check of its total size alone would pass.
    QTest::newRow("program header entries of 0 bytes") << withField(elf, good, 54, 2, 0);

    // The note segment is the table's second entry.
    const int noteEntry = 56;
    QTest::newRow("segment past the end")
        << withField(elf, good, elf.segmentOffsetField() + noteEntry, 8, quint64(good.size()) + 1);
    QTest::newRow("segment longer than the file")
        << withField(elf, good, elf.segmentSizeField() + noteEntry, 8, quint64(good.size()));
    // The offset 2^64 - 17 plus the segment's 140 bytes wraps to 123, again inside the image.
    QTest::newRow("segment offset wraps")
        << withField(elf, good, elf.segmentOffsetField() + noteEntry, 8, ~quint64(0) - 16);
    // The offset 240 plus 2^64 - 1 wraps to 239.
    QTest::newRow("segment size wraps")
        << withField(elf, good, elf.segmentSizeField() + noteEntry, 8, ~quint64(0));
    // A note header takes 12 bytes, so 8 cannot hold even the three words.
    QTest::newRow("segment shorter than a note header")
        << withField(elf, good, elf.segmentSizeField() + noteEntry, 8, 8);

    // The package note alone, so its header starts the segment.
    const QByteArray single = elf.build({{kPtNote, elf.packageNote(payload("1.2.3.4")), 4}});
    const int noteStart = elf.firstContent(1);
    // Rounding 0xffffffff up to a multiple of 4 in 32 bits gives 0, which would make the huge name
    // look empty. The size has to be checked or widened before it is rounded.
    QTest::newRow("name size huge") << withField(elf, single, noteStart, 4, 0xffffffff);
    QTest::newRow("name size past the segment") << withField(elf, single, noteStart, 4, 0x1000);
    QTest::newRow("desc size huge") << withField(elf, single, noteStart + 4, 4, 0xffffffff);
    QTest::newRow("desc size past the segment") << withField(elf, single, noteStart + 4, 4, 0x100);
    // 53 instead of 54: everything fits, but the payload now stops just before its NUL.
    QTest::newRow("desc size cuts off the NUL")
        << withField(elf, single, noteStart + 4, 4, quint64(payload("1.2.3.4").size()));
    // Header and owner use 16 of the 20 bytes, leaving 4 for a 54-byte payload.
    QTest::newRow("segment ends inside the note")
        << withField(elf, single, elf.segmentSizeField(), 8, 20);
    // 32 is the size of a 32-bit program header. Offset 0xfffffff0 plus 140 wraps to 124 in 32
    // bits, inside the 324-byte image.
    QTest::newRow("32-bit segment past the end")
        << withField(elf32, good32, elf32.segmentOffsetField() + 32, 4, 0xfffffff0);
}

void ElfPackageNoteTest::rejects()
{
    QFETCH(QByteArray, image);

    unsigned parts[4] = {99, 99, 99, 99};
    QVERIFY(!readPackageNoteVersion(reinterpret_cast<const unsigned char *>(image.constData()),
                                    std::size_t(image.size()), parts[0], parts[1], parts[2],
                                    parts[3]));
    // A failed read leaves the caller's numbers alone.
    QCOMPARE(parts[0] + parts[1] + parts[2] + parts[3], 4 * 99u);
}

// The 64-bit image is 380 bytes long and its last byte is padding. Even a prefix of 379 must fail,
// since the segment size in the program header then reaches past the buffer.
void ElfPackageNoteTest::everyTruncationIsRejected()
{
    for (const bool is64 : {true, false}) {
        for (const bool bigEndian : {false, true}) {
            const QByteArray image = typicalImage(ElfImage(is64, bigEndian));
            // The package note is the last thing in the image, so every shorter prefix lacks part
            // of it.
            for (int length = 0; length < image.size(); ++length) {
                // A heap copy of exactly `length` bytes, so that a read past it is caught by ASan.
                QByteArray prefix(image.constData(), length);
                unsigned a = 0, b = 0, c = 0, d = 0;
                QVERIFY2(!readPackageNoteVersion(
                             reinterpret_cast<const unsigned char *>(prefix.constData()),
                             std::size_t(length), a, b, c, d),
                         qPrintable(QStringLiteral("length %1").arg(length)));
            }
        }
    }
}

void ElfPackageNoteTest::damagedImagesNeverCrash()
{
    // Random damage to good images; the parser must stay inside the buffer (run it under ASan) and
    // may only ever report numbers of 16 bits.
    QRandomGenerator random(20240607);
    const QList<QByteArray> originals = {typicalImage(ElfImage(true, false)),
                                         typicalImage(ElfImage(false, true))};
    for (int round = 0; round < 20000; ++round) {
        // The copy shares its data until the first write, so the originals stay undamaged through
        // the rounds.
        QByteArray image = originals.at(round % 2);
        // One to four bytes are overwritten; a position can be hit twice, or get the value it
        // already had, so some images may still be good.
        const int flips = 1 + random.bounded(4);
        for (int i = 0; i < flips; ++i)
            image[random.bounded(image.size())] = char(random.bounded(256));
        if (random.bounded(4) == 0)
            image.truncate(random.bounded(image.size()));
        // truncate() may leave spare memory behind the data, which would hide a read past the end;
        // this copy is made at the final size.
        const QByteArray copy(image.constData(), image.size());
        unsigned parts[4] = {0, 0, 0, 0};
        // Both answers are allowed here, as damage may miss what the parser looks at.
        if (readPackageNoteVersion(reinterpret_cast<const unsigned char *>(copy.constData()),
                                   std::size_t(copy.size()), parts[0], parts[1], parts[2],
                                   parts[3])) {
            for (const unsigned part : parts)
                QVERIFY(part <= 0xffff);
        }
    }
    for (int round = 0; round < 2000; ++round) {
        QByteArray noise(random.bounded(512), '\0');
        for (char &byte : noise)
            byte = char(random.bounded(256));
        // Pure noise would nearly always fail at the magic. Half of the long enough arrays get a
        // valid start for a 64-bit little-endian file, so the noise reaches the later checks.
        if (noise.size() >= 6 && random.bounded(2) == 0)
            noise.replace(0, 6,
                          QByteArray("\x7f"
                                     "ELF\x02\x01",
                                     6));
        unsigned parts[4] = {0, 0, 0, 0};
        readPackageNoteVersion(reinterpret_cast<const unsigned char *>(noise.constData()),
                               std::size_t(noise.size()), parts[0], parts[1], parts[2], parts[3]);
    }
}

// No application object is created, as the tests work on byte arrays alone.
QTEST_APPLESS_MAIN(ElfPackageNoteTest)
#include "ElfPackageNoteTest.moc"
