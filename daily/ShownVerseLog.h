// SPDX-License-Identifier: MIT
#pragma once

#include "daily/VersePosition.h"

#include <QString>

class QDate;

// The shown-verse log, resolved against the working directory each time it is opened.
inline const QString kLogFileName = QStringLiteral("data.dat");

// The date as the log writes it and compares it: "yy.MM.dd" in ASCII digits whatever the locale,
// e.g. "24.03.07" for 7 March 2024.
QString dateString(const QDate &date);

// The log after one more orderly quit: the entry "book,chapter,verse,date;" goes in front, and of
// the items between ";" only the first 30 are kept, the empty one after a final ";" included.
// Whatever else the log holds is carried along as items.
QString recordEntry(const QString &oldText, const VersePosition &p, const QString &today);

// The log's whole content decoded as UTF-8; empty when there is no readable file at the path.
QString readLogFile(const QString &path);

// Replaces the log with the text as Latin-1 bytes, all at once: the bytes go to a temporary file
// beside it, which is then renamed over it. A link is followed only when it is the user's own; then
// the link's target is replaced, with the temporary file beside the target. A link of another
// user's is left alone, and nothing is written. Where the folder refuses that temporary file but
// the log is a regular file of the user's own, not a link, it is rewritten in place instead. When
// neither can be done, or the write fails, the old file stays as it was. True when the file now
// holds the text.
bool writeLogFile(const QString &path, const QString &text);
