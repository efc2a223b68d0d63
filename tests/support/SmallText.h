// SPDX-License-Identifier: MIT
#pragma once

#include "daily/VersePosition.h"
#include "support/ScriptureOutline.h"

#include <QList>
#include <QString>
#include <QStringList>

class Book;
class QObject;

// Small texts for the tests, built as the loader builds a text: each book a child of `owner`,
// each chapter of its book, each verse of its chapter.

// The model of an outline.
QList<Book *> buildModel(const Outline &outline, QObject *owner);

// A small text of the given shape: one list per book, holding the verse count of each of its
// chapters. {{2, 3}, {}} is a book of two chapters (2 and 3 verses) and a book without chapters.
// Books are named "Book 0", "Book 1", ...; chapters and verses are numbered from 1, and each
// verse's text is "book.chapter.verse" in positions.
QList<Book *> buildScripture(const QList<QList<int>> &shape, QObject *owner);

// A small text from a layout such as "Alpha: 1=1,2,3; 2=2 | Beta: 1=1,2": books split by '|',
// each "name: chapters" with chapters split by ';', each "number=verse numbers". "Beta:" is a
// book without chapters and "4=" a chapter without verses. Every verse's text names its place,
// "Alpha 2:2", so a shown text tells where the dialog stands.
QList<Book *> buildSmallText(const QString &layout, QObject *owner);

// The text buildSmallText gives the verse.
QString verseText(const QString &book, const QString &chapter, const QString &verse);
// The text buildSmallText gives the verse at a position of the text; empty outside the text.
QString verseTextAt(const QList<Book *> &books, const VersePosition &p);

// The chapter numbers of a book and the verse numbers of a chapter, as the boxes should list them;
// empty outside the text.
QStringList chapterNumbers(const QList<Book *> &books, int book);
QStringList verseNumbers(const QList<Book *> &books, int book, int chapter);
