// SPDX-License-Identifier: MIT
#pragma once

#include "scripture/ScripturePass.h"

#include <QList>

class Book;
class Chapter;
class QObject;
class QString;

// Creates the model of entries that arrive in order, in parts, and appends its books to `books`,
// each book a child of `parent`, each chapter a child of its book, each verse a child of its
// chapter. The objects are created on the calling thread.
class ScriptureBuilder
{
public:
    ScriptureBuilder(QObject *parent, QList<Book *> &books);

    void add(ScriptureEntries entries);

private:
    QObject *parent;
    QList<Book *> &books;
    Book *book = nullptr;
    Chapter *chapter = nullptr;
};

// Reads the scripture document at `path` in one pass, on the calling thread, and builds its model
// as ScriptureBuilder does, a book at a time.
// Only the order of BOOK, CHAPTER and VERSE start tags matters; the pass stops quietly at the
// first error in the document and keeps everything built up to there.
void loadScripture(const QString &path, QObject *parent, QList<Book *> &books);
