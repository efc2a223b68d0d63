#pragma once

#include <QList>

class Book;
class QObject;

// A small text of the given shape: one list per book, holding the verse count of each of its
// chapters. {{2, 3}, {}} is a book of two chapters (2 and 3 verses) and a book without chapters.
// Chapters and verses are numbered from 1, and each verse's text is "book.chapter.verse" in
// positions. Every object is a child of owner.
QList<Book *> buildScripture(const QList<QList<int>> &shape, QObject *owner);
