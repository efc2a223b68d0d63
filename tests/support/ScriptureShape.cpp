/*
 * Builds a nested model straight from a table of verse counts: each object is constructed with the
 * one above it as parent, then appended to that one's list, so a count of zero gives a chapter
 * without verses.
 */
#include "support/ScriptureShape.h"

#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/Verse.h"

QList<Book *> buildScripture(const QList<QList<int>> &shape, QObject *owner)
{
    QList<Book *> books;
    for (int b = 0; b < shape.size(); ++b) {
        auto *book = new Book(QStringLiteral("Book %1").arg(b), owner);
        for (int c = 0; c < shape.at(b).size(); ++c) {
            auto *chapter = new Chapter(QString::number(c + 1), book);
            for (int v = 0; v < shape.at(b).at(c); ++v)
                chapter->verses.append(new Verse(QString::number(v + 1),
                                                 QStringLiteral("%1.%2.%3").arg(b).arg(c).arg(v),
                                                 chapter));
            book->chapters.append(chapter);
        }
        books.append(book);
    }
    return books;
}
