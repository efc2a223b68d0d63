// SPDX-License-Identifier: MIT
#pragma once

#include <QList>

class Book;
class Chapter;
class Verse;

// The chapter or the verse at the positions, counted from 0 in the book list, in the book's
// chapters and in the chapter's verses; null outside the text instead of indexing past a list.
const Chapter *chapterAt(const QList<Book *> &books, int book, int chapter);
const Verse *verseAt(const QList<Book *> &books, int book, int chapter, int verse);
