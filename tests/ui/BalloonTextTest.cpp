// SPDX-License-Identifier: MIT
#include "ui/BalloonText.h"
#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/ScriptureLoader.h"
#include "scripture/Verse.h"

#include <QtTest>

// Checks shortenForBalloon and balloonMilliseconds on built inputs, and the shortening also on the
// whole embedded ASV text. The _data slots fill tables of inputs with expected results, and the
// test of the same name runs once per row. The rule pinned down is that a text under 130
// characters stays whole, while a longer one ends before its first blank from index 128 on and
// gets three dots. The tests share no state, so their order does not matter.
class BalloonTextTest : public QObject
{
    Q_OBJECT

private slots:
    void shortens_data();
    void shortens();
    void shortensTheEmbeddedText();
    void convertsDisplayTime_data();
    void convertsDisplayTime();
};

// A text of the given length built from words of the given length, so that the blanks fall at
// known places: word length w puts blanks at w, 2w + 1, 3w + 2, ...
static QString words(int length, int wordLength)
{
    QString text;
    while (text.size() < length)
        text +=
            (text.size() % (wordLength + 1) == wordLength) ? QLatin1Char(' ') : QLatin1Char('a');
    return text;
}

void BalloonTextTest::shortens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    // Blanks fall at 10, 21 and so on up to 120; the next would be at 131, past the end.
    const QString short129 = words(129, 10);
    QTest::newRow("129 characters stay whole") << short129 << short129;

    QString blankAt131 = QString(131, QLatin1Char('b')) + QStringLiteral(" tail of the verse");
    blankAt131[20] = QLatin1Char(' '); // a blank before index 128 must not count
    QTest::newRow("first blank from 128 on at 131")
        << blankAt131 << blankAt131.left(131) + QStringLiteral("...");

    // At 130 characters this is the shortest text that gets the dots, and the result, 128 + 3 =
    // 131, is longer than the text itself.
    QString blankAt128 = QString(128, QLatin1Char('c')) + QStringLiteral(" d");
    QTest::newRow("blank exactly at 128")
        << blankAt128 << QString(128, QLatin1Char('c')) + QStringLiteral("...");

    // The last blank is at 98, so there is no place to cut: all 140 characters stay and the dots
    // still follow.
    const QString noBlank = words(100, 10) + QString(40, QLatin1Char('e'));
    QTest::newRow("no blank from 128 on") << noBlank << noBlank + QStringLiteral("...");

    const QString exactly130 = QString(130, QLatin1Char('f'));
    QTest::newRow("130 without a blank") << exactly130 << exactly130 + QStringLiteral("...");
}

void BalloonTextTest::shortens()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(shortenForBalloon(text), shown);
}

void BalloonTextTest::shortensTheEmbeddedText()
{
    QObject owner;
    QList<Book *> books;
    loadScripture(QStringLiteral("://ASV.xml"), &owner, books);
    QVERIFY(!books.isEmpty());

    QString longest;
    int shortestCut = INT_MAX;
    int longestCut = 0;
    for (const Book *book : std::as_const(books)) {
        for (const Chapter *chapter : book->chapters) {
            for (const Verse *verse : chapter->verses) {
                if (verse->text.size() > longest.size())
                    longest = verse->text;
                const QString shown = shortenForBalloon(verse->text);
                if (verse->text.size() < 130) {
                    QCOMPARE(shown, verse->text);
                    continue;
                }
                QVERIFY(shown.endsWith(QStringLiteral("...")));
                // What stands before the dots must be an unaltered start of the verse, whether or
                // not a blank was found.
                QVERIFY(verse->text.startsWith(shown.chopped(3)));
                shortestCut = qMin(shortestCut, int(shown.size()));
                longestCut = qMax(longestCut, int(shown.size()));
            }
        }
    }
    // Esther 8:9, 506 characters, whose first blank from index 128 on is at 134.
    QCOMPARE(longest.size(), 506);
    QCOMPARE(longest.indexOf(QLatin1Char(' '), 128), 134);
    QCOMPARE(shortenForBalloon(longest), longest.left(134) + QStringLiteral("..."));
    // 131 is the least possible, 128 characters and the dots; reaching it shows that some verse
    // has a blank exactly at 128.
    QCOMPARE(shortestCut, 131);
    QVERIFY2(longestCut <= 147, qPrintable(QString::number(longestCut)));
}

void BalloonTextTest::convertsDisplayTime_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("milliseconds");
    QTest::newRow("minimum") << 0.5 << 500;
    QTest::newRow("one decimal") << 12.3 << 12300;
    QTest::newRow("maximum") << 100000.0 << 100000000;
    // 0.0019 s is 1.9 ms, which rounding would turn into 2.
    QTest::newRow("truncated, not rounded") << 0.0019 << 1;
}

void BalloonTextTest::convertsDisplayTime()
{
    QFETCH(double, seconds);
    QFETCH(int, milliseconds);
    QCOMPARE(balloonMilliseconds(seconds), milliseconds);
}

QTEST_GUILESS_MAIN(BalloonTextTest)
#include "BalloonTextTest.moc"

#include <utility>
