// SPDX-License-Identifier: MIT
#include "ScriptureFixture.h"
#include "support/LogReference.h"

#include "daily/DailyChoice.h"
#include "daily/ShownVerseLog.h"
#include "scripture/Book.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

// Thousands of generated logs, some random, some the output of many quits and then damaged,
// against small texts of random shape.
class GeneratedLogTest : public QObject
{
    Q_OBJECT

private slots:
    void scanAndWriterHoldOnAnyLog();
};

// With only three dates, the day of a round often matches dates in its log, so the entries of the
// same day and of other days both turn up.
static const QStringList dates = {QStringLiteral("24.03.07"), QStringLiteral("24.03.06"),
                                  QStringLiteral("23.12.31")};

// One inner list per book, one number per chapter. The bounds are exclusive, so this gives 0 to 4
// books of 0 to 3 chapters numbered 0 to 4, including a text with no books and books with no
// chapters.
static QList<QList<int>> randomShape(QRandomGenerator &random)
{
    QList<QList<int>> shape;
    const int bookCount = random.bounded(5);
    for (int b = 0; b < bookCount; ++b) {
        QList<int> chapters;
        const int chapterCount = random.bounded(4);
        for (int c = 0; c < chapterCount; ++c)
            chapters << random.bounded(5);
        shape << chapters;
    }
    return shape;
}

// A position of the small random texts, or just outside them.
static VersePosition randomPosition(QRandomGenerator &random)
{
    return {random.bounded(-1, 6), random.bounded(-1, 4), random.bounded(-1, 6)};
}

static QString randomField(QRandomGenerator &random)
{
    static const QStringList odd = {
        QString(),
        QStringLiteral("x"),
        QStringLiteral("-1"),
        QStringLiteral("+1"),
        QStringLiteral(" 1"),
        QStringLiteral("1 "),
        QStringLiteral("99999999999"),
        QStringLiteral("0x1"),
        QStringLiteral("\u0661"), // a digit of another script
    };
    // One field in five is odd, the others are numbers from -1 to 5. 99999999999 does not fit a
    // 32-bit int.
    return random.bounded(5) == 0 ? odd.at(random.bounded(odd.size()))
                                  : QString::number(random.bounded(-1, 6));
}

static QString randomLog(QRandomGenerator &random)
{
    QStringList entries;
    const int entryCount = random.bounded(40);
    for (int i = 0; i < entryCount; ++i) {
        QStringList fields;
        // One entry in ten gets 0 to 6 fields before its date instead of three; with 0 the entry
        // is a date alone.
        const int fieldCount = random.bounded(10) == 0 ? random.bounded(7) : 3;
        for (int f = 0; f < fieldCount; ++f)
            fields << randomField(random);
        fields << dates.at(random.bounded(dates.size()));
        entries << fields.join(QLatin1Char(','));
    }
    // The join leaves no separator at the end, so half of the logs get one. Without entries the
    // log is empty or a lone semicolon.
    return entries.join(QLatin1Char(';')) + (random.bounded(2) ? QStringLiteral(";") : QString());
}

// The log of many quits, each recording a position that may or may not lie in the text.
static QString quitsLog(QRandomGenerator &random)
{
    QString log;
    // Up to 44 quits, more than the 29 separators that the test allows in a written log, so that
    // long runs can reach that limit.
    const int quits = random.bounded(45);
    for (int i = 0; i < quits; ++i)
        log = recordEntry(log, randomPosition(random), dates.at(random.bounded(dates.size())));
    return log;
}

static QString damaged(QString log, QRandomGenerator &random)
{
    static const QString alphabet = QStringLiteral(",;0123456789 \n\r\t-+x\u00e9\u4e2d\ufffd");
    const int damages = random.bounded(4);
    for (int d = 0; d < damages; ++d) {
        // The position may equal the length, so an insertion can also append; truncating at 0
        // empties the log.
        const int at = log.isEmpty() ? 0 : random.bounded(log.size() + 1);
        switch (random.bounded(4)) {
        case 0: log.insert(at, alphabet.at(random.bounded(alphabet.size()))); break;
        case 1: log.remove(at, 1 + random.bounded(3)); break;
        // Copies up to 19 characters from one place to another, which can repeat an entry or split
        // one in the middle.
        case 2: log.insert(at, log.mid(random.bounded(log.size() + 1), random.bounded(20))); break;
        case 3: log.truncate(at); break;
        }
    }
    return log;
}

void GeneratedLogTest::scanAndWriterHoldOnAnyLog()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(kLogFileName);
    // The fixed seed makes every run go through the same rounds, so a round named in a failure
    // message can be repeated.
    QRandomGenerator random(20240307);

    for (int round = 0; round < 3000; ++round) {
        QObject owner;
        const QList<QList<int>> shape = randomShape(random);
        const QList<Book *> books = buildScripture(shape, &owner);
        QString log = random.bounded(2) ? randomLog(random) : quitsLog(random);
        log = damaged(log, random);
        const QString today = dates.at(random.bounded(dates.size()));
        const QString context =
            QStringLiteral("round %1, log \"%2\", today %3").arg(round).arg(log, today);

        // The same draws for the code under test and for the reference.
        const quint32 drawSeed = random.generate();
        QRandomGenerator drawsUnderTest(drawSeed);
        QRandomGenerator referenceDraws(drawSeed);
        // The source holds a reference, so its draws advance the generator passed in, which must
        // outlive it.
        const auto sourceOf = [](QRandomGenerator &generator) -> RandomSource {
            return [&generator] { return int(generator.bounded(1 << 30)); };
        };

        // Candidates as start-up hands them over, and now and then one outside the text.
        VersePosition candidate = randomPosition(random);
        if (random.bounded(4) != 0) {
            const std::optional<VersePosition> drawn =
                drawPosition(books, sourceOf(drawsUnderTest));
            if (drawn)
                candidate = *drawn;
            // drawPosition may have used up draws, so the reference takes over the generator's
            // present state; from the bare seed it would see other numbers than settlePosition
            // does.
            referenceDraws = drawsUnderTest;
        }

        const std::optional<VersePosition> settled =
            settlePosition(log, today, candidate, books, sourceOf(drawsUnderTest));
        QVERIFY2(!settled || containsPosition(books, *settled), qPrintable(context));
        const std::optional<VersePosition> expected =
            referenceSettle(log, today, candidate, books, sourceOf(referenceDraws));
        // The first comparison guards the second: both results are dereferenced only when both
        // hold a position.
        QVERIFY2(settled.has_value() == expected.has_value() && (!settled || *settled == *expected),
                 qPrintable(context));

        const VersePosition recorded = settled.value_or(randomPosition(random));
        const QString written = recordEntry(log, recorded, today);
        QVERIFY2(written.count(QLatin1Char(';')) < 30, qPrintable(context));
        QCOMPARE(written, referenceRecord(log, recorded, today));

        writeLogFile(path, written);
        const QString reread = readLogFile(path);
        QVERIFY2(reread.section(QLatin1Char(';'), 0, 0) == entryText(recorded, today),
                 qPrintable(context));
        if (containsPosition(books, recorded)) {
            // A second start on the same day must return to the recorded position, not to the
            // candidate 0, 0, 0. A recorded position outside the text is left out, since
            // settlePosition may not return one.
            const std::optional<VersePosition> again =
                settlePosition(reread, today, {0, 0, 0}, books, sourceOf(drawsUnderTest));
            QVERIFY2(again && *again == recorded, qPrintable(context));
        }
    }
}

QTEST_GUILESS_MAIN(GeneratedLogTest)
#include "GeneratedLogTest.moc"
