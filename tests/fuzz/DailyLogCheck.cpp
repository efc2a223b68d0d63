// SPDX-License-Identifier: MIT
#include "FuzzChecks.h"
#include "ScratchFolder.h"

#include "support/LogReference.h"
#include "support/SmallText.h"

#include "daily/DailyChoice.h"
#include "daily/ShownVerseLog.h"
#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/Verse.h"

#include <QObject>
#include <QStringList>

namespace {

// Two small texts, given as the verse counts of each book's chapters. In the first every list
// has entries, so that a log of a few entries can name every verse and the redraws run into
// their limit; the second has an empty book and an empty chapter, where a redraw finds nothing.
const QList<QList<int>> kFullShape{{3, 2}, {1}, {4}};
const QList<QList<int>> kGappedShape{{2}, {}, {0, 3}};

// The seed logs hold entries under both dates, so either can be today.
const char *const kDates[] = {"24.03.07", "24.03.08"};

// Every choice the check makes for an input comes from the input's own hash, so a failure
// replays from the input alone.
quint64 hashOf(const QByteArray &bytes)
{
    quint64 hash = 14695981039346656037ull; // FNV-1a
    for (const char byte : bytes)
        hash = (hash ^ quint8(byte)) * 1099511628211ull;
    return hash;
}

// A deterministic source of non-negative draws (splitmix64) that counts what it hands out.
class Draws
{
public:
    explicit Draws(quint64 seed)
        : m_state(seed)
    {}

    int next()
    {
        ++m_count;
        quint64 z = (m_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return int((z ^ (z >> 31)) >> 33);
    }
    RandomSource source()
    {
        return [this] { return next(); };
    }
    int count() const { return m_count; }

private:
    quint64 m_state;
    int m_count = 0;
};

QString describe(const std::optional<VersePosition> &p)
{
    if (!p)
        return QStringLiteral("no verse");
    return QStringLiteral("%1,%2,%3").arg(p->book).arg(p->chapter).arg(p->verse);
}

// The candidate the program would hand in is a verse drawn from the text; a few inputs hand in
// any small position instead, inside the text or not.
VersePosition candidateFor(quint64 seed, const QList<Book *> &books)
{
    Draws draws(seed);
    if (seed % 4 != 0 && !books.isEmpty()) {
        const int book = draws.next() % books.size();
        const QList<Chapter *> &chapters = books[book]->chapters;
        if (!chapters.isEmpty()) {
            const int chapter = draws.next() % chapters.size();
            const int verses = chapters[chapter]->verses.size();
            if (verses > 0)
                return {book, chapter, draws.next() % verses};
        }
    }
    return {draws.next() % 5 - 1, draws.next() % 5 - 1, draws.next() % 5 - 1};
}

} // namespace

QString checkDailyLog(const QByteArray &log)
{
    const quint64 seed = hashOf(log);
    QObject owner;
    const QList<Book *> books = buildScripture((seed >> 8) % 2 ? kGappedShape : kFullShape, &owner);
    const QString today = QLatin1String(kDates[(seed >> 9) % 2]);
    const VersePosition candidate = candidateFor(seed ^ 0x5bd1e995ull, books);

    const QString path = scratchPath(kLogFileName);
    if (!writeScratchFile(path, log))
        return QStringLiteral("the scratch log could not be written");
    const QString logText = readLogFile(path);
    if (logText != QString::fromUtf8(log.constData(), log.size()))
        return QStringLiteral("the log is not read whole: %1 of %2 bytes' characters")
            .arg(logText.size())
            .arg(QString::fromUtf8(log.constData(), log.size()).size());

    // The scan against the plain reading of the rule, draw for draw.
    Draws programDraws(seed);
    Draws referenceDraws(seed);
    const std::optional<VersePosition> settled =
        settlePosition(logText, today, candidate, books, programDraws.source());
    const std::optional<VersePosition> expected =
        referenceSettle(logText, today, candidate, books, [&] { return referenceDraws.next(); });
    if (settled && !referenceContains(books, *settled))
        return QStringLiteral("settled on %1, outside the text").arg(describe(settled));
    if (settled != expected || programDraws.count() != referenceDraws.count())
        return QStringLiteral("settled on %1 after %2 draws, the rule gives %3 after %4 draws")
            .arg(describe(settled))
            .arg(programDraws.count())
            .arg(describe(expected))
            .arg(referenceDraws.count());

    // The program records the settled verse; without one, the candidate stands in for it.
    const VersePosition written = settled.value_or(candidate);
    const QString recorded = recordEntry(logText, written, today);
    const int items = recorded.count(QLatin1Char(';')) + 1;
    if (items > 30)
        return QStringLiteral("the written log has %1 items").arg(items);
    if (recorded != referenceRecord(logText, written, today))
        return QStringLiteral("the written log differs from the first 30 items");

    writeLogFile(path, recorded);
    const QString reread = readLogFile(path);
    const QStringList fields = reread.section(QLatin1Char(';'), 0, 0).split(QLatin1Char(','));
    if (fields.size() != 4
        || VersePosition{fields[0].toInt(), fields[1].toInt(), fields[2].toInt()} != written
        || fields[3] != today)
        return QStringLiteral("the log read back begins with \"%1\", not the entry %2 of %3")
            .arg(reread.section(QLatin1Char(';'), 0, 0), describe(written), today);
    bool ascii = true;
    for (const QChar c : recorded)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii && reread != recorded)
        return QStringLiteral("an ASCII log does not read back as it was written");

    if (referenceContains(books, written)) {
        Draws laterDraws(~seed);
        const VersePosition laterCandidate = candidateFor(~seed, books);
        const std::optional<VersePosition> again =
            settlePosition(reread, today, laterCandidate, books, laterDraws.source());
        if (again != written)
            return QStringLiteral("a later start today settles on %1, not on the entry %2")
                .arg(describe(again), describe(written));
    }
    return QString();
}
