#pragma once

#include <QList>

class Book;
class QObject;
class QString;

// Reads the scripture document at `path` in one pass and appends its books to `books`, each
// book a child of `parent`, each chapter a child of its book, each verse a child of its
// chapter. Only the order of BOOK, CHAPTER and VERSE start tags matters; the pass stops
// quietly at the first error in the document and keeps everything built up to there.
void loadScripture(const QString &path, QObject *parent, QList<Book *> &books);
