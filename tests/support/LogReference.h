// SPDX-License-Identifier: MIT
#pragma once

#include "daily/VersePosition.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Book;

// The log's two rules written the plain way, to hold the program's against: every entry split
// into its fields and the whole log scanned again from its first entry for each new candidate;
// the text split into items at ";" and joined again.

// The day's verse as the log settles it. A candidate the log holds under another date is drawn
// again (book, chapter, verse, each the draw modulo its list's size) until none matches, or a
// list to draw from is empty (no verse), or the redraw limit is reached: then an entry for today
// wins, and without one the latest candidate stands. An entry for today is adopted only when it
// names a verse of the text.
std::optional<VersePosition> referenceSettle(const QString &logText, const QString &today,
                                             const VersePosition &candidate,
                                             const QList<Book *> &books,
                                             const std::function<int()> &draw);

// The log after recording the entry: "book,chapter,verse,today;" in front, then at most 30 items.
QString referenceRecord(const QString &oldText, const VersePosition &p, const QString &today);

// True when the position names a verse of the text.
bool referenceContains(const QList<Book *> &books, const VersePosition &p);
