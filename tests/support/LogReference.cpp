// SPDX-License-Identifier: MIT
#include "support/LogReference.h"

#include "daily/DailyChoice.h"
#include "scripture/Book.h"
#include "scripture/Chapter.h"

#include <QStringList>
#include <QVector>

namespace {

// Works out by plain repetition which verse a log yields for a day and what the log becomes after
// a new entry. referenceSettle() parses the text once, then holds each candidate against the
// entries from the front, replacing it through referenceDraw() on a match; referenceRecord() works
// on the text alone. Reading ends at the first entry without four fields, which the parser keeps
// as a marker that is not well-formed.
struct Entry
{
    bool wellFormed; // exactly four fields
    VersePosition position;
    QString date;
};

QVector<Entry> parseEntries(const QString &logText)
{
    QVector<Entry> entries;
    for (const QString &entry : logText.split(QLatin1Char(';'))) {
        const QStringList fields = entry.split(QLatin1Char(','));
        // The piece behind a closing semicolon is empty and has one field, so "1,2,3,d;" gives one
        // good entry and then the marker.
        if (fields.size() != 4) {
            entries.append({false, {0, 0, 0}, QString()});
            break; // nothing behind it is ever looked at
        }
        entries.append(
            {true, {fields[0].toInt(), fields[1].toInt(), fields[2].toInt()}, fields[3]});
    }
    return entries;
}

// The first entry for today that names a verse of the text, among those the scan reaches.
std::optional<VersePosition> entryForToday(const QVector<Entry> &entries, const QString &today,
                                           const QList<Book *> &books)
{
    for (const Entry &entry : entries) {
        if (!entry.wellFormed)
            break;
        if (entry.date == today && referenceContains(books, entry.position))
            return entry.position;
    }
    return std::nullopt;
}

std::optional<VersePosition> referenceDraw(const QList<Book *> &books,
                                           const std::function<int()> &draw)
{
    if (books.isEmpty())
        return std::nullopt;
    // The remainder keeps the sign, so draw() must not return a negative number; 7 with 3 books
    // picks index 1. Each draw() call advances the caller's sequence, so the order book, chapter,
    // verse matters.
    const int book = draw() % books.size();
    const QList<Chapter *> &chapters = books[book]->chapters;
    if (chapters.isEmpty())
        return std::nullopt;
    const int chapter = draw() % chapters.size();
    const int verses = chapters[chapter]->verses.size();
    if (verses == 0)
        return std::nullopt;
    return VersePosition{book, chapter, draw() % verses};
}

} // namespace

bool referenceContains(const QList<Book *> &books, const VersePosition &p)
{
    return p.book >= 0 && p.book < books.size() && p.chapter >= 0
        && p.chapter < books[p.book]->chapters.size() && p.verse >= 0
        && p.verse < books[p.book]->chapters[p.chapter]->verses.size();
}

std::optional<VersePosition> referenceSettle(const QString &logText, const QString &today,
                                             const VersePosition &candidate,
                                             const QList<Book *> &books,
                                             const std::function<int()> &draw)
{
    const QVector<Entry> entries = parseEntries(logText);
    VersePosition current = candidate;
    int redraws = 0;
    for (;;) {
        bool repeated = false;
        for (const Entry &entry : entries) {
            if (!entry.wellFormed)
                break;
            // Entries for today are never compared with the candidate. Whichever comes first in
            // the log decides: a valid entry for today or a repeat.
            if (entry.date == today) {
                if (referenceContains(books, entry.position))
                    return entry.position;
                continue;
            }
            if (entry.position == current) {
                repeated = true;
                break;
            }
        }
        if (!repeated)
            break;
        // Tested only after a repeat, so the last permitted redraw is still compared with the log.
        // The search for today's entry then also reaches those behind the repeat.
        if (redraws == kMaxRedraws)
            return entryForToday(entries, today, books).value_or(current);
        ++redraws;
        const std::optional<VersePosition> drawn = referenceDraw(books, draw);
        if (!drawn)
            return std::nullopt;
        current = *drawn;
    }
    // The caller's first candidate has not been checked against the books until here.
    if (!referenceContains(books, current))
        return std::nullopt;
    return current;
}

QString referenceRecord(const QString &oldText, const VersePosition &p, const QString &today)
{
    const QString entry = QString::number(p.book) + QLatin1Char(',') + QString::number(p.chapter)
        + QLatin1Char(',') + QString::number(p.verse) + QLatin1Char(',') + today + QLatin1Char(';');
    // The empty piece behind a closing semicolon counts as an item: 30 closed entries make 31
    // items, and the cut removes only that last semicolon.
    QStringList items = (entry + oldText).split(QLatin1Char(';'));
    while (items.size() > 30)
        items.removeLast();
    return items.join(QLatin1Char(';'));
}
