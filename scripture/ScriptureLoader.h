#pragma once

#include "scripture/ScripturePass.h"

#include <QList>

class Book;
class QObject;
class QString;

// Creates the model of `entries` and appends its books to `books`, each book a child of
// `parent`, each chapter a child of its book, each verse a child of its chapter. The objects are
// created on the calling thread.
void buildScripture(ScriptureEntries entries, QObject *parent, QList<Book *> &books);

// Reads the scripture document at `path` in one pass and builds its model as buildScripture does.
// Only the order of BOOK, CHAPTER and VERSE start tags matters; the pass stops quietly at the
// first error in the document and keeps everything built up to there.
void loadScripture(const QString &path, QObject *parent, QList<Book *> &books);
