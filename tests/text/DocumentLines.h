// SPDX-License-Identifier: MIT
#pragma once

// A deliberately small reader for the text document's one-tag-per-line form. It shares nothing
// with the program's loader, so the two cannot hide each other's faults.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

namespace textcheck {

struct TagLine
{
    enum Kind { Declaration, Start, End, Empty };
    Kind kind = Start;
    int indent = 0;
    QByteArray name;
    QList<QPair<QByteArray, QByteArray>> attributes; // in document order
};

// Parses one line, without its line feed: blanks, then exactly one tag and nothing after it.
bool parseTagLine(const QByteArray &line, TagLine *tag, QString *error);

struct VerseRecord
{
    QByteArray number;
    QByteArray text;
};

struct ChapterRecord
{
    QByteArray number;
    QVector<VerseRecord> verses;
};

struct BookRecord
{
    QByteArray name;
    QVector<ChapterRecord> chapters;
};

struct DocumentRecord
{
    QByteArray bibleName;
    QVector<BookRecord> books;
};

// Reads the whole document and checks its form on the way: the declaration, LF endings with a
// final LF, four blanks of indentation per level, BIBLE > BOOK > CHAPTER > VERSE with exactly
// their attributes in order, VERSE written as an empty element. Fails with "line N: why".
bool readDocument(const QByteArray &bytes, DocumentRecord *document, QString *error);

} // namespace textcheck
