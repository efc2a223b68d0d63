// SPDX-License-Identifier: MIT
#include "daily/VersePosition.h"

#include "scripture/VerseLookup.h"

// Tests a position by looking up its verse; null means not contained.
bool containsPosition(const QList<Book *> &books, const VersePosition &p)
{
    return verseAt(books, p.book, p.chapter, p.verse) != nullptr;
}
