// SPDX-License-Identifier: MIT
#include "FuzzChecks.h"

#include "ScratchFolder.h"

#include "support/DocumentScanner.h"
#include "support/ModelTree.h"
#include "support/ScriptureOutline.h"

#include "scripture/Book.h"
#include "scripture/ScriptureLoader.h"

#include <QObject>

// Runs one input through two readers: loadScripture builds books from a scratch file, while
// scanDocument reads the same bytes from memory, and their outlines are compared. Ownership is
// checked first, so a mismatch in the object tree is reported before any difference in content.
QString checkScriptureLoader(const QByteArray &document)
{
    const QString path = scratchPath(QStringLiteral("ASV.xml"));
    if (!writeScratchFile(path, document))
        return QStringLiteral("the scratch document could not be written");

    QObject owner;
    QList<Book *> books;
    loadScripture(path, &owner, books);
    const QString ownership = treeMismatch(&owner, books);
    if (!ownership.isEmpty())
        return ownership;

    const DocumentScan scan =
        scanDocument(QString::fromUtf8(document.constData(), document.size()), kModelTags);
    // The last argument tells the comparison that the scan gave up.
    const QString difference = compareOutlines(outlineOfModel(books), outlineOfTags(scan.startTags),
                                               scan.end == ScanEnd::GaveUp);
    if (difference.isEmpty())
        return QString();
    // Indexed by scan.end, so the order must follow ScanEnd's enumerators.
    const char *const ends[] = {"is well-formed", "is malformed", "leaves the scanned subset"};
    return QStringLiteral("%1 (the document %2 at character %3)")
        .arg(difference, QLatin1String(ends[int(scan.end)]))
        .arg(scan.stoppedAt);
}
