// SPDX-License-Identifier: MIT
#include "daily/VersePosition.h"

#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/Verse.h"

// Resolves a position one list at a time: QList::value() gives null for an index below 0 or past
// the end, and that null ends the lookup before the next list is touched.
bool containsPosition(const QList<Book *> &books, const VersePosition &p)
{
    return verseAt(books, p) != nullptr;
}

const Chapter *chapterAt(const QList<Book *> &books, int book, int chapter)
{
    const Book *b = books.value(book);
    return b ? b->chapters.value(chapter) : nullptr;
}

const Verse *verseAt(const QList<Book *> &books, const VersePosition &p)
{
    const Chapter *c = chapterAt(books, p.book, p.chapter);
    return c ? c->verses.value(p.verse) : nullptr;
}
