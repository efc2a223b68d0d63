#include "FuzzChecks.h"

#include "DocumentScanner.h"
#include "ScratchFolder.h"
#include "ScriptureOutline.h"

#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/ScriptureLoader.h"
#include "scripture/Verse.h"

#include <QObject>

namespace {

// Each object a child of the one above it, and nothing else among the children.
QString checkOwnership(const QObject &owner, const QList<Book *> &books)
{
    if (owner.children().size() != books.size())
        return QStringLiteral("the owner has %1 children for %2 books")
            .arg(owner.children().size())
            .arg(books.size());
    for (const Book *book : books) {
        if (book->parent() != &owner || book->children().size() != book->chapters.size())
            return QStringLiteral("book \"%1\" is not owned as loaded").arg(book->name);
        for (const Chapter *chapter : book->chapters) {
            if (chapter->parent() != book || chapter->children().size() != chapter->verses.size())
                return QStringLiteral("a chapter of \"%1\" is not owned as loaded").arg(book->name);
            for (const Verse *verse : chapter->verses) {
                if (verse->parent() != chapter)
                    return QStringLiteral("a verse of \"%1\" is not owned as loaded").arg(book->name);
            }
        }
    }
    return QString();
}

} // namespace

QString checkScriptureLoader(const QByteArray &document)
{
    const QString path = scratchPath(QStringLiteral("ASV.xml"));
    if (!writeScratchFile(path, document))
        return QStringLiteral("the scratch document could not be written");

    QObject owner;
    QList<Book *> books;
    loadScripture(path, &owner, books);
    const QString ownership = checkOwnership(owner, books);
    if (!ownership.isEmpty())
        return ownership;

    const DocumentScan scan =
        scanDocument(QString::fromUtf8(document.constData(), document.size()),
                     {QStringLiteral("BOOK"), QStringLiteral("CHAPTER"), QStringLiteral("VERSE")});
    const QString difference = compareOutlines(outlineOfModel(books), outlineOfTags(scan.startTags),
                                               scan.end == ScanEnd::GaveUp);
    if (difference.isEmpty())
        return QString();
    const char *const ends[] = {"is well-formed", "is malformed", "leaves the scanned subset"};
    return QStringLiteral("%1 (the document %2 at character %3)")
        .arg(difference, QLatin1String(ends[int(scan.end)]))
        .arg(scan.stoppedAt);
}
