// SPDX-License-Identifier: MIT
#include "support/ScriptureOutline.h"

#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/Verse.h"

namespace {

// Brings a loaded model and a document's scanned tags into the same nested outline of books,
// chapters and verses, so that the two can be compared. outlineOfModel() copies the object lists,
// while outlineOfTags() rebuilds the nesting from a flat run of start tags. compareOutlines()
// walks both in step and describes the first difference, and records() and oneLine() write an
// outline out as text.
QString valueOf(const ScannedTag &tag, const QString &attribute)
{
    for (const auto &pair : tag.attributes) {
        if (pair.first == attribute)
            return pair.second;
    }
    // A missing attribute gives a null string, which QString compares as equal to an empty one, so
    // the comparison does not tell the two apart.
    return QString();
}

// The list sizes agree, or `expected` is no longer when only a beginning is expected.
bool sizesFit(int loaded, int expected, bool expectedIsPrefix)
{
    return expectedIsPrefix ? expected <= loaded : expected == loaded;
}

QString differs(const QString &where, const QString &what, const QString &loaded,
                const QString &expected)
{
    // Passing all four values in one call keeps a "%1" inside a verse text from being taken for a
    // placeholder.
    return QStringLiteral("%1: %2 \"%3\" loaded, \"%4\" in the document")
        .arg(where, what, loaded, expected);
}

} // namespace

Outline outlineOfModel(const QList<Book *> &books)
{
    Outline outline;
    for (const Book *book : books) {
        OutlineBook b{book->name, {}};
        for (const Chapter *chapter : book->chapters) {
            OutlineChapter c{chapter->number, {}};
            for (const Verse *verse : chapter->verses)
                c.verses.append({verse->number, verse->text});
            b.chapters.append(c);
        }
        outline.append(b);
    }
    return outline;
}

Outline outlineOfTags(const QVector<ScannedTag> &tags)
{
    Outline outline;
    // An index stays valid when appending a book moves the outline's storage, which a pointer
    // would not.
    int chapterBook = -1; // where the latest chapter is
    for (const ScannedTag &tag : tags) {
        if (tag.name == QLatin1String("BOOK")) {
            outline.append({valueOf(tag, QStringLiteral("NAME")), {}});
        } else if (tag.name == QLatin1String("CHAPTER")) {
            // A chapter before the first book is dropped and chapterBook stays -1, so verses
            // following it are dropped too until a chapter has found a book.
            if (outline.isEmpty())
                continue;
            outline.last().chapters.append({valueOf(tag, QStringLiteral("NUMBER")), {}});
            // A new book does not change this, so for the tags BOOK, CHAPTER, BOOK, VERSE the
            // verse goes to the first book's chapter.
            chapterBook = outline.size() - 1;
        } else if (tag.name == QLatin1String("VERSE")) {
            if (chapterBook < 0)
                continue;
            // last() has a chapter to return, since chapterBook is set only after one was appended
            // to that book.
            outline[chapterBook].chapters.last().verses.append(
                {valueOf(tag, QStringLiteral("NUMBER")), valueOf(tag, QStringLiteral("TEXT"))});
        }
    }
    return outline;
}

QString compareOutlines(const Outline &loaded, const Outline &expected, bool expectedIsPrefix)
{
    // The size check comes before the loop at each level, so every index below expected.size()
    // also exists in loaded. With expectedIsPrefix, 2 expected against 5 loaded passes and the
    // other 3 are not looked at; this holds for the chapters and verses of every book, not just
    // the last.
    if (!sizesFit(loaded.size(), expected.size(), expectedIsPrefix))
        return QStringLiteral("%1 books loaded, %2 in the document")
            .arg(loaded.size())
            .arg(expected.size());
    for (int b = 0; b < expected.size(); ++b) {
        const OutlineBook &lb = loaded[b], &eb = expected[b];
        const QString book = QStringLiteral("book %1").arg(b);
        if (lb.name != eb.name)
            return differs(book, QStringLiteral("name"), lb.name, eb.name);
        if (!sizesFit(lb.chapters.size(), eb.chapters.size(), expectedIsPrefix))
            return QStringLiteral("%1: %2 chapters loaded, %3 in the document")
                .arg(book)
                .arg(lb.chapters.size())
                .arg(eb.chapters.size());
        for (int c = 0; c < eb.chapters.size(); ++c) {
            const OutlineChapter &lc = lb.chapters[c], &ec = eb.chapters[c];
            // Messages give positions counted from 0, not the NUMBER values: "book 0 chapter 1" is
            // the second chapter of the first book.
            const QString chapter = QStringLiteral("%1 chapter %2").arg(book).arg(c);
            if (lc.number != ec.number)
                return differs(chapter, QStringLiteral("number"), lc.number, ec.number);
            if (!sizesFit(lc.verses.size(), ec.verses.size(), expectedIsPrefix))
                return QStringLiteral("%1: %2 verses loaded, %3 in the document")
                    .arg(chapter)
                    .arg(lc.verses.size())
                    .arg(ec.verses.size());
            for (int v = 0; v < ec.verses.size(); ++v) {
                const QString verse = QStringLiteral("%1 verse %2").arg(chapter).arg(v);
                if (lc.verses[v].number != ec.verses[v].number)
                    return differs(verse, QStringLiteral("number"), lc.verses[v].number,
                                   ec.verses[v].number);
                if (lc.verses[v].text != ec.verses[v].text)
                    return differs(verse, QStringLiteral("text"), lc.verses[v].text,
                                   ec.verses[v].text);
            }
        }
    }
    return QString();
}

// Flattens the outline in document order, one line per item: book A with chapter 1 and verse 2 "x"
// gives "B|A", "C|1", "V|2|x".
QStringList records(const Outline &outline)
{
    QStringList lines;
    for (const OutlineBook &book : outline) {
        lines << QLatin1String("B|") + book.name;
        for (const OutlineChapter &chapter : book.chapters) {
            lines << QLatin1String("C|") + chapter.number;
            for (const OutlineVerse &verse : chapter.verses)
                lines << QLatin1String("V|") + verse.number + QLatin1Char('|') + verse.text;
        }
    }
    return lines;
}

// The same book comes out as "A{1(2=x)}". Separators inside names or texts are not escaped, so
// different outlines can give the same line.
QString oneLine(const Outline &outline)
{
    QStringList written;
    for (const OutlineBook &book : outline) {
        QString text = book.name + QLatin1Char('{');
        for (const OutlineChapter &chapter : book.chapters) {
            QStringList verses;
            for (const OutlineVerse &verse : chapter.verses)
                verses << verse.number + QLatin1Char('=') + verse.text;
            text += chapter.number + QLatin1Char('(') + verses.join(QLatin1Char(';'))
                + QLatin1Char(')');
        }
        written << text + QLatin1Char('}');
    }
    return written.join(QLatin1Char(' '));
}
