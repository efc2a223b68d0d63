// SPDX-License-Identifier: MIT
#include "ScriptureFixture.h"

#include "daily/DailyChoice.h"
#include "daily/ShownVerseLog.h"
#include "scripture/Book.h"
#include "scripture/ScriptureLoader.h"
#include "scripture/ScriptureReading.h"

#include <QDate>
#include <QProcess>
#include <QSet>
#include <QtTest>

#include <optional>

// Checks how the day's verse is chosen: the date text, the bounds of a position, the random draws,
// the settling of a candidate against the log, and the seeding. Qt Test runs a _data slot first
// and then calls the slot of the same name once per row. Rows hold positions as integer lists,
// which fromList and asList convert for the code under test. Scripted draws come from a
// DrawSequence, whose used() is compared with the length of the script, so a missing draw fails a
// row even where the position is right.
class DailyChoiceTest : public QObject
{
    Q_OBJECT

private slots:
    void formatsDate_data();
    void formatsDate();
    void formatsDateInAsciiDigits_data();
    void formatsDateInAsciiDigits();
    void containsPosition_data();
    void containsPosition();
    void draws_data();
    void draws();
    void settles_data();
    void settles();
    void redrawsEndWhenTheLogHoldsTheWholeText();
    void seededFirstCandidatesSpanTheText();
};

// The same day as QDate(2024, 3, 7) in formatsDate_data. The date printed by the child process is
// compared with it too, so the two must change together.
static const QString today = QStringLiteral("24.03.07");
static const QString yesterday = QStringLiteral("24.03.06");

// Two chapters of 3 verses; one chapter of 2; two chapters of 4.
static const QList<QList<int>> standardShape = {{3, 3}, {2}, {4, 4}};

// An optional position as a list, so that table cells read {book, chapter, verse} and {} for none.
static QList<int> asList(const std::optional<VersePosition> &p)
{
    return p ? QList<int>{p->book, p->chapter, p->verse} : QList<int>{};
}

// Needs three numbers, since at() asserts on a missing index; the empty list that asList gives for
// no position can't be turned back.
static VersePosition fromList(const QList<int> &p)
{
    return {p.at(0), p.at(1), p.at(2)};
}

// entry("0,0,0", yesterday) gives "0,0,0,24.03.06", four fields without a separator. Callers add
// the ";" themselves, because some rows depend on its absence at the end.
static QString entry(const QString &positions, const QString &date)
{
    return positions + QLatin1Char(',') + date;
}

// count entries of another day, none of them a position the scan rows draw or adopt.
static QStringList fillerEntries(int count)
{
    QStringList entries;
    for (int i = 0; i < count; ++i) {
        // Days run from 01 to 28 and then start over, so i = 28 gives "23.01.01" again. January
        // 2023 can't be equal to today, and the width of 2 keeps the leading zero.
        const QString day = QStringLiteral("%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        entries << entry(QStringLiteral("2,0,0"), QStringLiteral("23.01.") + day);
    }
    return entries;
}

void DailyChoiceTest::formatsDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");

    QTest::newRow("leading zeros") << QDate(2024, 3, 7) << QStringLiteral("24.03.07");
    QTest::newRow("two-digit month and day") << QDate(1999, 12, 31) << QStringLiteral("99.12.31");
    QTest::newRow("year 2000") << QDate(2000, 1, 1) << QStringLiteral("00.01.01");
    // An invalid date has to give an empty text.
    QTest::newRow("invalid date") << QDate() << QString();
}

void DailyChoiceTest::formatsDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(dateString(date), text);
}

void DailyChoiceTest::formatsDateInAsciiDigits_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("nativeDigits");

    QTest::newRow("Arabic, Egypt") << QStringLiteral("ar_EG.UTF-8") << true;
    QTest::newRow("Persian, Iran") << QStringLiteral("fa_IR.UTF-8") << true;
    QTest::newRow("Bengali, Bangladesh") << QStringLiteral("bn_BD.UTF-8") << true;
    QTest::newRow("Marathi, India") << QStringLiteral("mr_IN.UTF-8") << true;
    QTest::newRow("Burmese, Myanmar") << QStringLiteral("my_MM.UTF-8") << true;
    // Hindi is expected to use ASCII digits in its locale data, although its script has digits of
    // its own; the row would fail if that data changed.
    QTest::newRow("Hindi, India") << QStringLiteral("hi_IN.UTF-8") << false;
    QTest::newRow("German, Germany") << QStringLiteral("de_DE.UTF-8") << false;
    QTest::newRow("English, United States") << QStringLiteral("en_US.UTF-8") << false;
}

// Qt takes the system locale from the environment once per process, so each locale gets a child
// of its own, started the way a user's session would start the program.
void DailyChoiceTest::formatsDateInAsciiDigits()
{
    QFETCH(QString, locale);
    QFETCH(bool, nativeDigits);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL and the other LC_ variables outrank LANG, and LANGUAGE can override it for the
    // interface language, so a value left over from the tester's session could hide the row's
    // locale. keys() returns a copy, which allows removing entries inside the loop.
    for (const QString &name : environment.keys()) {
        if (name.startsWith(QLatin1String("LC_")) || name == QLatin1String("LANGUAGE"))
            environment.remove(name);
    }
    environment.insert(QStringLiteral("LANG"), locale);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(DATE_STRING_CHILD), QStringList());
    // Also fails when the child could not be started, and errorString() then tells why. The limit
    // is 30 seconds.
    QVERIFY2(child.waitForFinished(30000), qPrintable(child.errorString()));
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Two lines that each end in a line break split into three parts, the last one empty. This
    // check also guards the at() calls below.
    QCOMPARE(lines.size(), 3);

    // The row means what it says only if the locale's own digits are what it claims.
    QCOMPARE(lines.at(1) != today, nativeDigits);
    QCOMPARE(lines.at(0), today);
}

void DailyChoiceTest::containsPosition_data()
{
    QTest::addColumn<QList<int>>("position");
    QTest::addColumn<bool>("inside");

    // Shape {{2, 3}, {}, {1}}.
    QTest::newRow("first verse") << QList<int>{0, 0, 0} << true;
    QTest::newRow("last verse of a chapter") << QList<int>{0, 1, 2} << true;
    // Indices count from 0: chapter 0 has 2 verses, so verse 2 is just past its end, while the
    // same verse in chapter 1, which has 3, is inside.
    QTest::newRow("verse past the chapter's end") << QList<int>{0, 0, 2} << false;
    QTest::newRow("chapter past the book's end") << QList<int>{0, 2, 0} << false;
    QTest::newRow("book without chapters") << QList<int>{1, 0, 0} << false;
    QTest::newRow("last book") << QList<int>{2, 0, 0} << true;
    QTest::newRow("book past the end") << QList<int>{3, 0, 0} << false;
    QTest::newRow("negative book") << QList<int>{-1, 0, 0} << false;
    QTest::newRow("negative chapter") << QList<int>{0, -1, 0} << false;
    QTest::newRow("negative verse") << QList<int>{0, 0, -1} << false;
}

void DailyChoiceTest::containsPosition()
{
    QFETCH(QList<int>, position);
    QFETCH(bool, inside);
    QObject owner;
    const QList<Book *> books = buildScripture({{2, 3}, {}, {1}}, &owner);
    // The leading :: is required, since inside the class the plain name means the test slot.
    QCOMPARE(::containsPosition(books, fromList(position)), inside);
}

void DailyChoiceTest::draws_data()
{
    QTest::addColumn<QList<QList<int>>>("shape");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QList<int>>("drawn");

    // Lists of three different sizes, so that a draw taken in another order or against another
    // list gives another position.
    QTest::newRow("book, then chapter, then verse, each mod its list")
        << QList<QList<int>>{{4}, {2, 5, 3}, {1}} << QList<int>{7, 8, 11} << QList<int>{1, 2, 2};
    // 2147483647 mod 3 = 1 picks book 1 and then its chapter 1, which has five verses; 2147483647
    // mod 5 = 2 picks the verse.
    QTest::newRow("largest draw of the C library")
        << QList<QList<int>>{{4}, {2, 5, 3}, {1}} << QList<int>{2147483647, 2147483647, 2147483647}
        << QList<int>{1, 1, 2};
    // -1 has to wrap to the last of three books, index 2. The plain % of C++ would give -1, and a
    // conversion to 32-bit unsigned would give 4294967295 mod 3 = 0.
    QTest::newRow("negative draw of an injected source stays in the list")
        << QList<QList<int>>{{1}, {1}, {1}} << QList<int>{-1, 0, 0} << QList<int>{2, 0, 0};
    QTest::newRow("no books") << QList<QList<int>>{} << QList<int>{} << QList<int>{};
    // 0 mod 2 picks the empty book 0. The script holds a single number, so drawing must end there
    // without asking for a chapter.
    QTest::newRow("drawn book without chapters")
        << QList<QList<int>>{{}, {3}} << QList<int>{0} << QList<int>{};
    QTest::newRow("other book of a text with an empty one")
        << QList<QList<int>>{{}, {3}} << QList<int>{1, 0, 2} << QList<int>{1, 0, 2};
    // The inner list counts verses: chapter 0 has none and chapter 1 has two. Both draws are used
    // before the missing verses end the attempt.
    QTest::newRow("drawn chapter without verses")
        << QList<QList<int>>{{0, 2}} << QList<int>{0, 0} << QList<int>{};
}

void DailyChoiceTest::draws()
{
    QFETCH(QList<QList<int>>, shape);
    QFETCH(QList<int>, draws);
    QFETCH(QList<int>, drawn);

    QObject owner;
    const QList<Book *> books = buildScripture(shape, &owner);
    DrawSequence sequence(draws);
    QCOMPARE(asList(drawPosition(books, sequence.source())), drawn);
    // The position alone would not show whether numbers were left over, for instance when drawing
    // ended too early.
    QCOMPARE(sequence.used(), draws.size());
}

void DailyChoiceTest::settles_data()
{
    QTest::addColumn<QList<QList<int>>>("shape");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QList<int>>("candidate");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QList<int>>("settled");

    const QList<QList<int>> s = standardShape;
    const QList<int> none;

    QTest::newRow("no log") << s << QString() << QList<int>{1, 0, 1} << none << QList<int>{1, 0, 1};
    QTest::newRow("first entry dated today is adopted whatever was drawn")
        << s << entry("2,1,3", today) + ";" + entry("0,0,0", yesterday) + ";" << QList<int>{0, 0, 0}
        << none << QList<int>{2, 1, 3};
    QTest::newRow("first of several entries for today wins")
        << s << entry("1,0,0", today) + ";" + entry("2,1,3", today) + ";" << QList<int>{0, 0, 0}
        << none << QList<int>{1, 0, 0};
    QTest::newRow("today's entry is met before the candidate's older one")
        << s << entry("1,0,0", yesterday) + ";" + entry("2,1,3", today) + ";" << QList<int>{0, 0, 0}
        << none << QList<int>{2, 1, 3};
    // The field that can't be read counts as 0 and the entry stays valid: {0, 1, 2} is the last
    // verse of chapter 1 in book 0, so it is adopted.
    QTest::newRow("a letter in the first field gives book 0")
        << s << entry("x,1,2", today) + ";" << QList<int>{2, 0, 0} << none << QList<int>{0, 1, 2};
    QTest::newRow("a hexadecimal field gives 0")
        << s << entry("0x2,1,1", today) + ";" << QList<int>{2, 0, 0} << none << QList<int>{0, 1, 1};
    // Settling on the candidate {0, 0, 0} shows that the scan ended: had it gone on, today's {2,
    // 1, 3} would have won.
    QTest::newRow("a three-field entry stops the scan before today's entry")
        << s << "1,0,1;" + entry("2,1,3", today) + ";" << QList<int>{0, 0, 0} << none
        << QList<int>{0, 0, 0};
    QTest::newRow("a five-field entry stops the scan")
        << s << entry("1,0,1", today) + ",x;" + entry("2,1,3", today) << QList<int>{0, 0, 0} << none
        << QList<int>{0, 0, 0};
    // The candidate stands in the log behind the empty entry. It is kept and no draw is used, so
    // that later entry was not looked at.
    QTest::newRow("an empty entry stops the scan before the candidate's")
        << s << ";" + entry("1,0,1", yesterday) + ";" << QList<int>{1, 0, 1} << none
        << QList<int>{1, 0, 1};
    QTest::newRow("a trailing blank in the date is not today")
        << s << entry("2,1,3", today) + " ;" << QList<int>{0, 0, 0} << none << QList<int>{0, 0, 0};
    // This log has no separator, so the line break stays part of the date and the comparison with
    // today fails.
    QTest::newRow("a line break after the date is not today")
        << s << entry("2,1,3", today) + "\n"
        << QList<int>{0, 0, 0} << none << QList<int>{0, 0, 0};
    // 29 fillers and the last entry make 30. The fillers are neither dated today nor equal to the
    // candidate, so the result depends on reaching the final entry.
    QTest::newRow("30 entries without a final separator are scanned to the end")
        << s << (fillerEntries(29) << entry("2,1,3", today)).join(';') << QList<int>{0, 0, 0}
        << none << QList<int>{2, 1, 3};
    QTest::newRow("the candidate in the 30th entry without a final separator is found")
        << s << (fillerEntries(29) << entry("0,0,0", yesterday)).join(';') << QList<int>{0, 0, 0}
        << QList<int>{1, 0, 1} << QList<int>{1, 0, 1};
    QTest::newRow("fewer entries with a final separator are scanned to the end")
        << s << (fillerEntries(5) << entry("2,1,3", today)).join(';') + ";" << QList<int>{0, 0, 0}
        << none << QList<int>{2, 1, 3};
    QTest::newRow("the candidate logged on another day is drawn again")
        << s << entry("0,0,0", yesterday) + ";" << QList<int>{0, 0, 0} << QList<int>{1, 0, 1}
        << QList<int>{1, 0, 1};
    // {0, 0, 0} meets the second entry, so 1, 0, 1 are drawn and give {1, 0, 1}. That verse stands
    // in the first entry, already passed, and only a scan from the start finds it; 2, 1, 3 then
    // give {2, 1, 3}.
    QTest::newRow("the new candidate is checked from the first entry")
        << s << entry("1,0,1", yesterday) + ";" + entry("0,0,0", yesterday) + ";"
        << QList<int>{0, 0, 0} << QList<int>{1, 0, 1, 2, 1, 3} << QList<int>{2, 1, 3};
    // The redraw gives {1, 0, 1}, which the log doesn't hold, yet the scan still reaches today's
    // entry and adopts that instead.
    QTest::newRow("after a redraw today's entry behind still decides")
        << s << entry("0,0,0", yesterday) + ";" + entry("2,1,3", today) + ";" << QList<int>{0, 0, 0}
        << QList<int>{1, 0, 1} << QList<int>{2, 1, 3};
    QTest::newRow("today's entry past the last book is passed over")
        << s << entry("3,0,0", today) + ";" + entry("2,1,3", today) + ";" << QList<int>{0, 0, 0}
        << none << QList<int>{2, 1, 3};
    QTest::newRow("today's entry past the book's chapters is passed over")
        << s << entry("1,1,0", today) + ";" + entry("2,1,3", today) + ";" << QList<int>{0, 0, 0}
        << none << QList<int>{2, 1, 3};
    // Chapter 0 of book 1 has 2 verses, so index 2 is one too far; the next entry for today is
    // adopted.
    QTest::newRow("today's entry past the chapter's verses is passed over")
        << s << entry("1,0,2", today) + ";" + entry("2,1,3", today) + ";" << QList<int>{0, 0, 0}
        << none << QList<int>{2, 1, 3};
    QTest::newRow("today's entry with a negative position is passed over")
        << s << entry("-1,0,0", today) + ";" << QList<int>{0, 0, 0} << none << QList<int>{0, 0, 0};
    // {9, 9, 9} is skipped although it is dated today. The scan then finds the candidate under
    // yesterday and draws 1, 0, 1 in its place.
    QTest::newRow("the scan goes on past today's entry outside the text")
        << s << entry("9,9,9", today) + ";" + entry("0,0,0", yesterday) + ";" << QList<int>{0, 0, 0}
        << QList<int>{1, 0, 1} << QList<int>{1, 0, 1};
    // The candidate is logged under yesterday, so a redraw starts: 0 mod 2 picks the empty book 0,
    // and the result is no position instead of the old candidate.
    QTest::newRow("a redraw that meets a book without chapters gives no verse")
        << QList<QList<int>>{{}, {1}} << entry("1,0,0", yesterday) + ";" << QList<int>{1, 0, 0}
        << QList<int>{0} << none;
}

void DailyChoiceTest::settles()
{
    QFETCH(QList<QList<int>>, shape);
    QFETCH(QString, log);
    QFETCH(QList<int>, candidate);
    QFETCH(QList<int>, draws);
    QFETCH(QList<int>, settled);

    QObject owner;
    const QList<Book *> books = buildScripture(shape, &owner);
    DrawSequence sequence(draws);
    QCOMPARE(asList(settlePosition(log, today, fromList(candidate), books, sequence.source())),
             settled);
    QCOMPARE(sequence.used(), draws.size());
}

void DailyChoiceTest::redrawsEndWhenTheLogHoldsTheWholeText()
{
    QObject owner;
    const QList<Book *> oneVerse = buildScripture({{1}}, &owner);
    int draws = 0;
    // Counts the numbers handed out. The values rise without end, so this source can't run dry as
    // a fixed script would.
    const RandomSource counting = [&draws] { return draws++; };

    const std::optional<VersePosition> settled =
        settlePosition(entry("0,0,0", yesterday), today, {0, 0, 0}, oneVerse, counting);
    // The extra parentheses keep the commas inside the braces from being read as separate
    // arguments of the QCOMPARE macro.
    QCOMPARE(asList(settled), (QList<int>{0, 0, 0}));
    // With one verse, any number mod 1 is 0, so each redraw gives the logged verse again. A redraw
    // takes three numbers, for book, chapter and verse, and after kMaxRedraws of them the
    // candidate is returned although it is logged.
    QCOMPARE(draws, 3 * kMaxRedraws);

    // Every verse is logged before today's entry: the redraws run out, and today's verse still
    // wins.
    const QList<Book *> twoVerses = buildScripture({{2}}, &owner);
    const QString log =
        entry("0,0,0", yesterday) + ";" + entry("0,0,1", yesterday) + ";" + entry("0,0,1", today);
    QCOMPARE(asList(settlePosition(log, today, {0, 0, 0}, twoVerses, counting)),
             (QList<int>{0, 0, 1}));
}

// Each run seeds once and draws its first candidate over the whole text. Seeded from the time's
// milliseconds, all runs could reach fewer than 1,000 verses, and runs within one millisecond, as
// these are, the same one.
void DailyChoiceTest::seededFirstCandidatesSpanTheText()
{
    QObject owner;
    QList<Book *> books;
    loadScripture(QString::fromLatin1(kEmbeddedScripturePath), &owner, books);
    // Stops the test if the text did not load in full; the spread measured below would mean
    // nothing on a smaller one.
    QCOMPARE(books.size(), 66);

    constexpr int runs = 5000;
    QSet<QList<int>> firstCandidates;
    for (int run = 0; run < runs; ++run) {
        // Seeding belongs inside the loop, so that each pass stands for a new start of the
        // program. Seeded once, the loop would only test the generator's own sequence.
        seedDrawsFromSystem();
        firstCandidates.insert(asList(drawPosition(books)));
    }
    qInfo("%d runs drew %d distinct first candidates", runs, int(firstCandidates.size()));
    // Repeats are expected even with good seeds: the book is drawn first, so a short book gets
    // about as many runs as a long one, roughly 5000 / 66 = 76. The bound therefore lies well
    // below 5000, yet far above the 1,000 that millisecond seeds could reach.
    QVERIFY2(firstCandidates.size() > 3000, qPrintable(QString::number(firstCandidates.size())));
}

// Starts a QCoreApplication without a GUI, so the test runs where there is no display.
QTEST_GUILESS_MAIN(DailyChoiceTest)
#include "DailyChoiceTest.moc"
