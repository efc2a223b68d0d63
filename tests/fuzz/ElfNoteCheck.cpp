// SPDX-License-Identifier: MIT
#include "FuzzChecks.h"

#include "ElfNoteReference.h"

#include "platform/ElfPackageNote.h"

#include <algorithm>
#include <iterator>

namespace {

// Runs the program's package-note reader on arbitrary bytes and holds its result against a second,
// separate walk of the same bytes. The result's own consistency is checked first, then whether a
// note exists, then the four numbers. An empty string means no disagreement; otherwise the text
// describes the first one found.
QString versionText(const unsigned (&parts)[4])
{
    return QStringLiteral("%1.%2.%3.%4").arg(parts[0]).arg(parts[1]).arg(parts[2]).arg(parts[3]);
}

} // namespace

QString checkElfNote(const QByteArray &file)
{
    const auto *data = reinterpret_cast<const unsigned char *>(file.constData());
    const std::size_t size = std::size_t(file.size());

    // Values no version can hold, to see whether a false result left them alone.
    const unsigned untouched[4] = {0xdead0, 0xdead1, 0xdead2, 0xdead3};
    unsigned read[4];
    std::copy(std::begin(untouched), std::end(untouched), std::begin(read));
    const bool ok = readPackageNoteVersion(data, size, read[0], read[1], read[2], read[3]);
    if (!ok && !std::equal(std::begin(read), std::end(read), std::begin(untouched)))
        return QStringLiteral("a false result changed the numbers to %1").arg(versionText(read));
    // Tested only on success, since after a false result the array still holds the marks, which
    // all lie above 65535.
    if (ok && *std::max_element(std::begin(read), std::end(read)) > 0xffff)
        return QStringLiteral("read the version %1, beyond 65535").arg(versionText(read));

    const PackageNoteLookup note = findPackageNote(data, size);
    if (!note.found)
        return ok ? QStringLiteral("read the version %1 from a file without a package note")
                        .arg(versionText(read))
                  : QString();
    unsigned expected[4] = {0, 0, 0, 0};
    // expected is filled only for Valid, so the numbers are compared in that case alone.
    switch (versionOfPayload(note.descriptor, expected)) {
    case PayloadVersion::Valid:
        if (!ok || !std::equal(std::begin(read), std::end(read), std::begin(expected)))
            return QStringLiteral("the note holds the version %1, read %2")
                .arg(versionText(expected), ok ? versionText(read) : QStringLiteral("none"));
        break;
    case PayloadVersion::Invalid:
        if (ok)
            return QStringLiteral("read the version %1 from a note without a valid one")
                .arg(versionText(read));
        break;
    // The payload is beyond what the small JSON reader judges, so either result is accepted here;
    // the checks above have already run.
    case PayloadVersion::Unknown: break;
    }
    return QString();
}
