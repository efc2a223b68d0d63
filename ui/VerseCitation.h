// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// A verse as it is passed on: its text and its reference on one line, in plain text and in an
// HTML form that word processors keep.
struct VerseCitation
{
    QString plainText;
    QString html;
};

// "John 3:16": the book's name and the chapter and verse numbers as the text holds them.
QString verseReference(const QString &book, const QString &chapter, const QString &verse);

// "For God so loved the world, ... eternal life. (John 3:16 ASV)". Line breaks and runs of
// blanks in any part become single blanks, so the citation stays one line.
VerseCitation verseCitation(const QString &book, const QString &chapter, const QString &verse,
                            const QString &text);
