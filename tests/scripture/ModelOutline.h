#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Book;
class QObject;

// The model written out compactly, for tables of small documents:
// book{number(number=text;number=text)number(...)} book{...}
QString outline(const QList<Book *> &books);

// One line per object in list order, "B|name", "C|number" or "V|number|text": the order in which
// their start tags stand in a well-formed document.
QStringList records(const QList<Book *> &books);

// Empty when the object tree matches the lists exactly: each book a child of `owner`, each
// chapter of its book, each verse of its chapter, and no other object below `owner`.
// Otherwise a description of the first mismatch.
QString treeMismatch(const QObject *owner, const QList<Book *> &books);
