// SPDX-License-Identifier: MIT
#pragma once

#include <QList>

class Book;

// A verse addressed by its positions from 0: in the book list, in the book's chapters and in the
// chapter's verses. Never chapter or verse numbers.
struct VersePosition
{
    int book;
    int chapter;
    int verse;
};

inline bool operator==(const VersePosition &a, const VersePosition &b)
{
    return a.book == b.book && a.chapter == b.chapter && a.verse == b.verse;
}

inline bool operator!=(const VersePosition &a, const VersePosition &b)
{
    return !(a == b);
}

// True when the position names a verse of the given text, so that it may be used to index it.
bool containsPosition(const QList<Book *> &books, const VersePosition &p);
