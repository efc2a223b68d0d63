#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Book;
class QObject;

// Builds a small text from an outline such as "Alpha: 1=1,2,3; 2=2 | Beta: 1=1,2": books split
// by '|', each "name: chapters" with chapters split by ';', each "number=verse numbers". "Beta:"
// is a book without chapters and "4=" a chapter without verses. Every verse's text names its
// place, "Alpha 2:2", so a shown text tells where the dialog stands. All objects are children of
// `parent`'s tree, as the loader builds them.
QList<Book *> buildSmallText(const QString &outline, QObject *parent);

// The text buildSmallText gives the verse.
QString verseText(const QString &book, const QString &chapter, const QString &verse);

// The chapter numbers of a book and the verse numbers of a chapter, as the boxes should list them;
// empty outside the text.
QStringList chapterNumbers(const QList<Book *> &books, int book);
QStringList verseNumbers(const QList<Book *> &books, int book, int chapter);
