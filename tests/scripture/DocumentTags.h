#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVector>

// The BOOK, CHAPTER and VERSE start tags of a document as plain text, found without an XML
// parser: for each, its record in the form of records() and the offset of its closing '>'.
// Valid for documents without references in their values, as the embedded text is written.
struct DocumentTags
{
    QStringList records;
    QVector<int> tagEnds;
};

DocumentTags scanTags(const QByteArray &document);
