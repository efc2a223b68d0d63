// SPDX-License-Identifier: MIT
#include "scripture/VerseLookup.h"

#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/Verse.h"

// Descends from book to chapter to verse, testing each pointer before following it; verseAt leaves
// the first two positions to chapterAt.
const Chapter *chapterAt(const QList<Book *> &books, int book, int chapter)
{
    // QList::value gives a null pointer for an index such as -1 or books.size(), where at()
    // requires a valid one.
    const Book *b = books.value(book);
    return b ? b->chapters.value(chapter) : nullptr;
}

const Verse *verseAt(const QList<Book *> &books, int book, int chapter, int verse)
{
    const Chapter *c = chapterAt(books, book, chapter);
    return c ? c->verses.value(verse) : nullptr;
}
