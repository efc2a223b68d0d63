// SPDX-License-Identifier: MIT
#pragma once

#include "daily/VersePosition.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Book;

// One non-negative draw per call. The program draws from the C library's generator, which start-up
// seeds; tests hand in their own sequence.
using RandomSource = std::function<int()>;
int drawFromCLibrary();

// Seeds the C library's generator once per run, from the system's source of full entropy. The
// time of day's milliseconds allowed only 1,000 seeds, and so fewer than 1,000 verses of the whole
// text as the first candidate of a run.
void seedDrawsFromSystem();

// A candidate for the day's verse: a book, then one of its chapters, then one of that chapter's
// verses, each uniform over its list. No verse when the list to draw from is empty.
std::optional<VersePosition> drawPosition(const QList<Book *> &books,
                                          const RandomSource &random = drawFromCLibrary);

// Settles the day's verse against the shown-verse log, newest entry first: an entry for today
// that names a verse of the text gives the day's verse; a candidate the log holds under another
// date is drawn again; the scan ends at the first entry without exactly four fields. Returns no
// verse only when a redraw finds nothing to draw or the candidate itself is not in the text.
std::optional<VersePosition> settlePosition(const QString &logText, const QString &today,
                                            const VersePosition &candidate,
                                            const QList<Book *> &books,
                                            const RandomSource &random = drawFromCLibrary);

// After this many redraws the latest candidate stands, so that a log holding every verse of a
// small text cannot keep the program drawing for ever.
constexpr int kMaxRedraws = 1000;
