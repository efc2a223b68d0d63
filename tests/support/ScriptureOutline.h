// SPDX-License-Identifier: MIT
#pragma once

#include "support/DocumentScanner.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class Book;

// The outline of a text: its books, chapters and verses as plain values, to compare a model with
// what a scan of the document expects, or to describe a small text to build.
struct OutlineVerse
{
    QString number;
    QString text;
};

struct OutlineChapter
{
    QString number;
    QVector<OutlineVerse> verses;
};

struct OutlineBook
{
    QString name;
    QVector<OutlineChapter> chapters;
};

using Outline = QVector<OutlineBook>;

Outline outlineOfModel(const QList<Book *> &books);

// What loading start tags in this order gives: a BOOK starts a book, a CHAPTER joins the latest
// book and a VERSE the latest chapter, which a new book leaves as it is; one before any book or
// chapter is passed over. Values are those of the first attribute of the name, empty when absent.
Outline outlineOfTags(const QVector<ScannedTag> &tags);

// Empty when `loaded` equals `expected`; with `expectedIsPrefix`, when every list in `expected`
// begins the same list in `loaded` (more may follow). Otherwise the first difference.
QString compareOutlines(const Outline &loaded, const Outline &expected, bool expectedIsPrefix);

// One line per object in document order, "B|name", "C|number" or "V|number|text": the order in
// which their start tags stand in a well-formed document.
QStringList records(const Outline &outline);

// The outline written on one line, for tables of small documents:
// book{number(number=text;number=text)number(...)} book{...}
QString oneLine(const Outline &outline);
