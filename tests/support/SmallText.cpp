// SPDX-License-Identifier: MIT
#include "support/SmallText.h"

#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/Verse.h"

// Each object gets its parent from the constructor and its place in reading order from the append,
// so both steps are needed. The returned list holds plain pointers; the books live as long as
// owner does.
QList<Book *> buildModel(const Outline &outline, QObject *owner)
{
    QList<Book *> books;
    for (const OutlineBook &b : outline) {
        auto *book = new Book(b.name, owner);
        for (const OutlineChapter &c : b.chapters) {
            auto *chapter = new Chapter(c.number, book);
            for (const OutlineVerse &v : c.verses)
                chapter->verses.append(new Verse(v.number, v.text, chapter));
            book->chapters.append(chapter);
        }
        books.append(book);
    }
    return books;
}

// Writes the shape as plain outline values and leaves creating and parenting the objects to
// buildModel. For {{2}} the outline is "Book 0" with chapter "1", verses "1" and "2", and texts
// "0.0.0" and "0.0.1".
QList<Book *> buildScripture(const QList<QList<int>> &shape, QObject *owner)
{
    Outline outline;
    for (int b = 0; b < shape.size(); ++b) {
        OutlineBook book{QStringLiteral("Book %1").arg(b), {}};
        for (int c = 0; c < shape.at(b).size(); ++c) {
            OutlineChapter chapter{QString::number(c + 1), {}};
            for (int v = 0; v < shape.at(b).at(c); ++v)
                chapter.verses.append(
                    {QString::number(v + 1), QStringLiteral("%1.%2.%3").arg(b).arg(c).arg(v)});
            book.chapters.append(chapter);
        }
        outline.append(book);
    }
    return buildModel(outline, owner);
}

QList<Book *> buildSmallText(const QString &layout, QObject *owner)
{
    Outline outline;
    for (const QString &bookPart : layout.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // The name ends at the first colon and everything after it is chapters. Without a colon
        // that remainder is empty, so "Beta" and "Beta:" both give a book without chapters.
        OutlineBook book{bookPart.section(QLatin1Char(':'), 0, 0).trimmed(), {}};
        const QString chapters = bookPart.section(QLatin1Char(':'), 1);
        for (const QString &chapterPart : chapters.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // SkipEmptyParts drops only pieces of length zero. In "Beta: " the piece after the
            // colon is one blank, which would otherwise become a chapter with an empty number.
            if (chapterPart.trimmed().isEmpty())
                continue;
            OutlineChapter chapter{chapterPart.section(QLatin1Char('='), 0, 0).trimmed(), {}};
            const QString verses = chapterPart.section(QLatin1Char('='), 1);
            for (const QString &verse : verses.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString number = verse.trimmed();
                chapter.verses.append({number, verseText(book.name, chapter.number, number)});
            }
            book.chapters.append(chapter);
        }
        outline.append(book);
    }
    return buildModel(outline, owner);
}

QString verseText(const QString &book, const QString &chapter, const QString &verse)
{
    // The three values go in with one arg call, so a "%2" inside a book name would stay as it is
    // instead of being replaced.
    return QStringLiteral("%1 %2:%3").arg(book, chapter, verse);
}

QString verseTextAt(const QList<Book *> &books, const VersePosition &p)
{
    const QStringList chapters = chapterNumbers(books, p.book);
    const QStringList verses = verseNumbers(books, p.book, p.chapter);
    // The book position needs no test of its own: chapterNumbers returns an empty list for a book
    // outside the text, so every chapter position fails here before books.at is reached.
    if (p.chapter < 0 || p.chapter >= chapters.size() || p.verse < 0 || p.verse >= verses.size())
        return QString();
    return verseText(books.at(p.book)->name, chapters.at(p.chapter), verses.at(p.verse));
}

QStringList chapterNumbers(const QList<Book *> &books, int book)
{
    QStringList numbers;
    // value gives a null pointer for a position that is negative or past the end, where at would
    // assert.
    if (const Book *b = books.value(book)) {
        for (const Chapter *c : b->chapters)
            numbers << c->number;
    }
    return numbers;
}

QStringList verseNumbers(const QList<Book *> &books, int book, int chapter)
{
    QStringList numbers;
    const Book *b = books.value(book);
    if (const Chapter *c = b ? b->chapters.value(chapter) : nullptr) {
        for (const Verse *v : c->verses)
            numbers << v->number;
    }
    return numbers;
}
