// SPDX-License-Identifier: MIT
#include "daily/DailyChoice.h"

#include "scripture/Book.h"
#include "scripture/Chapter.h"

#include <QRandomGenerator>
#include <QSet>
#include <QStringView>

#include <cstdlib>
#include <iterator>

static uint qHash(const VersePosition &p, uint seed = 0)
{
    const int parts[] = {p.book, p.chapter, p.verse};
    return qHashRange(std::begin(parts), std::end(parts), seed);
}

namespace {

// What the log decides whatever the candidate is. The scan ends at the first entry without four
// fields or at the first usable entry for today; a candidate that one of the entries before that
// point holds under another date is turned away. Testing a candidate against this set is the
// same as scanning the whole log again from its first entry, without reading it again.
struct LogVerdict
{
    std::optional<VersePosition> today;
    QSet<VersePosition> shownOnOtherDays;
};

LogVerdict readVerdict(const QString &logText, const QString &today, const QList<Book *> &books)
{
    LogVerdict verdict;
    const QChar entrySeparator = QLatin1Char(';');
    const QChar fieldSeparator = QLatin1Char(',');
    int from = 0;
    for (;;) {
        const int end = logText.indexOf(entrySeparator, from);
        const QStringView entry = QStringView(logText).mid(from, end < 0 ? -1 : end - from);
        // Counted before splitting, so a huge malformed entry costs no list of fields.
        if (entry.count(fieldSeparator) != 3)
            break;
        const QList<QStringView> fields = entry.split(fieldSeparator);
        const VersePosition logged{fields.at(0).toInt(), fields.at(1).toInt(),
                                   fields.at(2).toInt()};
        if (fields.at(3) == today) {
            if (containsPosition(books, logged)) {
                verdict.today = logged;
                break;
            }
            // Edited by hand or written against another text: never used to index this one.
        } else {
            verdict.shownOnOtherDays.insert(logged);
        }
        if (end < 0)
            break;
        from = end + 1;
    }
    return verdict;
}

int drawIndex(int size, const RandomSource &random)
{
    const int index = random() % size;
    return index < 0 ? index + size : index;
}

} // namespace

int drawFromCLibrary()
{
    return std::rand();
}

void seedDrawsFromSystem()
{
    std::srand(QRandomGenerator::system()->generate());
}

std::optional<VersePosition> drawPosition(const QList<Book *> &books, const RandomSource &random)
{
    if (books.isEmpty())
        return std::nullopt;
    const int book = drawIndex(books.size(), random);
    const QList<Chapter *> &chapters = books.at(book)->chapters;
    if (chapters.isEmpty())
        return std::nullopt;
    const int chapter = drawIndex(chapters.size(), random);
    const int verseCount = chapters.at(chapter)->verses.size();
    if (verseCount == 0)
        return std::nullopt;
    return VersePosition{book, chapter, drawIndex(verseCount, random)};
}

std::optional<VersePosition> settlePosition(const QString &logText, const QString &today,
                                            const VersePosition &candidate,
                                            const QList<Book *> &books, const RandomSource &random)
{
    const LogVerdict verdict = readVerdict(logText, today, books);
    VersePosition current = candidate;
    for (int redraws = 0; verdict.shownOnOtherDays.contains(current); ++redraws) {
        if (redraws == kMaxRedraws)
            break;
        const std::optional<VersePosition> drawn = drawPosition(books, random);
        if (!drawn)
            return std::nullopt;
        current = *drawn;
    }
    if (verdict.today)
        return verdict.today;
    if (!containsPosition(books, current))
        return std::nullopt;
    return current;
}
