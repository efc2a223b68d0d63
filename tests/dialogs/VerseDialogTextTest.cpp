// SPDX-License-Identifier: MIT
// The reading dialog on the embedded text: opening, wrapping round both ends, choosing, and the
// whole walk through every verse in both directions.

#include "Place.h"
#include "support/SmallText.h"
#include "support/VerseDialogView.h"

#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/ScriptureLoader.h"
#include "scripture/Verse.h"
#include "ui/VerseDialog.h"

#include <QVector>
#include <QtTest>

#include <memory>

// initTestCase runs once, before the other slots and their _data functions, and fills books and
// everyVerse. The tests and row tables after it read both and leave them unchanged, so one load
// serves them all.
class VerseDialogTextTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensAt_data();
    void opensAt();
    void wrapsRound_data();
    void wrapsRound();
    void choosing_data();
    void choosing();
    void wholeWalk_data();
    void wholeWalk();

private:
    // The three positions must exist in the text; at() does not accept -1 or a position past the
    // end.
    const Verse *verseAt(Place p) const
    {
        return books.at(p.book)->chapters.at(p.chapter)->verses.at(p.verse);
    }
    // The dialog gets the address of the books member, and the returned unique_ptr destroys it
    // when the test ends, while that list still exists.
    std::unique_ptr<VerseDialog> open(Place p) { return dialogAt(&books, p); }
    // The place shown, the boxes' current numbers and the text, all as the text holds them.
    void verifyShows(const VerseDialogView &view, Place expected) const;

    QObject owner;
    QList<Book *> books;
    QVector<Place> everyVerse; // in reading order
};

// A failure here makes Qt Test skip the remaining tests. The nested loops append books, chapters
// and verses in order, so neighbours in everyVerse are one step apart. The checks on the last
// chapter and verse catch a text cut short at the end.
void VerseDialogTextTest::initTestCase()
{
    loadScripture(QStringLiteral("://ASV.xml"), &owner, books);
    for (int b = 0; b < books.size(); ++b) {
        for (int c = 0; c < books.at(b)->chapters.size(); ++c) {
            for (int v = 0; v < books.at(b)->chapters.at(c)->verses.size(); ++v)
                everyVerse.append({b, c, v});
        }
    }
    QCOMPARE(books.size(), 66);
    QCOMPARE(books.first()->name, QStringLiteral("Genesis"));
    const Chapter *lastChapter = books.last()->chapters.last();
    QCOMPARE(lastChapter->number, QStringLiteral("22"));
    QCOMPARE(lastChapter->verses.last()->number, QStringLiteral("21"));
}

// placeOf compares positions, while the currentText lines compare the strings shown at them. A box
// on the right row with the wrong label would pass the first check and fail the second.
void VerseDialogTextTest::verifyShows(const VerseDialogView &view, Place expected) const
{
    QCOMPARE(placeOf(view), expected);
    const Chapter *chapter = books.at(expected.book)->chapters.at(expected.chapter);
    QCOMPARE(view.bookBox->currentText(), books.at(expected.book)->name);
    QCOMPARE(view.chapterBox->currentText(), chapter->number);
    QCOMPARE(view.verseBox->currentText(), verseAt(expected)->number);
    QCOMPARE(view.verseText->text(), verseAt(expected)->text);
    QCOMPARE(itemsOf(view.chapterBox), chapterNumbers(books, expected.book));
    QCOMPARE(itemsOf(view.verseBox), verseNumbers(books, expected.book, expected.chapter));
}

void VerseDialogTextTest::opensAt_data()
{
    QTest::addColumn<Place>("start");

    QTest::newRow("Genesis 1:1") << Place{0, 0, 0};
    QTest::newRow("middle of the text") << everyVerse.at(everyVerse.size() / 2);
    // Each position is one below the printed number: Psalms is the 19th book, so 18, then 118 for
    // chapter 119 and 175 for verse 176.
    QTest::newRow("Psalm 119:176") << Place{18, 118, 175};
    QTest::newRow("Revelation 22:21") << everyVerse.last();
}

void VerseDialogTextTest::opensAt()
{
    QFETCH(Place, start);

    const auto dialog = open(start);
    const VerseDialogView view(dialog.get());
    QCOMPARE(view.bookBox->count(), books.size());
    verifyShows(view, start);
}

void VerseDialogTextTest::wrapsRound_data()
{
    QTest::addColumn<Place>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<Place>("expected");
    QTest::addColumn<QString>("reference"); // as the boxes show it

    QTest::newRow("prev from the first verse to the last")
        << Place{0, 0, 0} << "prev" << everyVerse.last() << "Revelation 22:21";
    QTest::newRow("next from the last verse to the first")
        << everyVerse.last() << "next" << Place{0, 0, 0} << "Genesis 1:1";
}

void VerseDialogTextTest::wrapsRound()
{
    QFETCH(Place, start);
    QFETCH(QString, action);
    QFETCH(Place, expected);
    QFETCH(QString, reference);

    const auto dialog = open(start);
    const VerseDialogView view(dialog.get());
    view.act(action);

    // The boxes list the expected book's chapters and chapter's verses, so the last place is the
    // last entry of each box.
    verifyShows(view, expected);
    // verifyShows takes its expected values from the loaded list; this compares the boxes with a
    // reference written out by hand, so a mistake in the loaded names or numbers would show.
    QCOMPARE(QStringLiteral("%1 %2:%3")
                 .arg(view.bookBox->currentText(), view.chapterBox->currentText(),
                      view.verseBox->currentText()),
             reference);
}

void VerseDialogTextTest::choosing_data()
{
    QTest::addColumn<Place>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<Place>("expected");

    QTest::newRow("Psalms from Genesis 50:26") << Place{0, 49, 25} << "book 18" << Place{18, 0, 0};
    QTest::newRow("Revelation") << Place{18, 118, 175} << "book 65" << Place{65, 0, 0};
    QTest::newRow("back to Genesis") << Place{65, 21, 20} << "book 0" << Place{0, 0, 0};
    // The start is verse position 5, which also exists in the chosen chapter, so only a reset to 0
    // gives the expected place.
    QTest::newRow("Psalm 119") << Place{18, 0, 5} << "chapter 118" << Place{18, 118, 0};
    QTest::newRow("a verse of Psalm 119")
        << Place{18, 118, 0} << "verse 175" << Place{18, 118, 175};
}

void VerseDialogTextTest::choosing()
{
    QFETCH(Place, start);
    QFETCH(QString, action);
    QFETCH(Place, expected);

    const auto dialog = open(start);
    const VerseDialogView view(dialog.get());
    view.act(action);
    verifyShows(view, expected);
}

void VerseDialogTextTest::wholeWalk_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("direction");

    QTest::newRow("forward") << "next" << 1;
    QTest::newRow("backward") << "prev" << -1;
}

// Takes as many steps as there are verses, so the walk visits every verse once, wraps round one
// end and finishes where it began.
void VerseDialogTextTest::wholeWalk()
{
    QFETCH(QString, action);
    QFETCH(int, direction);

    const auto dialog = open({0, 0, 0});
    const VerseDialogView view(dialog.get());
    const int total = everyVerse.size();
    Place before{0, 0, 0};
    for (int step = 1; step <= total; ++step) {
        view.act(action);
        // In C++ the remainder of a negative number is not positive, so total is added before the
        // second %. With 5 verses, backward step 1 gives -1 + 5 = 4, the last verse, and step 5
        // gives 0, the start.
        const Place expected = everyVerse.at(((direction * step) % total + total) % total);
        const Place shown = placeOf(view);
        const bool right = shown == expected && view.verseText->text() == verseAt(expected)->text
            && view.verseBox->currentText() == verseAt(expected)->number;
        if (!right) {
            // The step number fills %1 first; the four-string arg() then fills the other markers
            // in one pass, so a percent sign inside a verse can't be taken for a marker.
            QFAIL(qPrintable(
                QStringLiteral("step %1: expected %2 showing \"%3\", got %4 showing \"%5\"")
                    .arg(step)
                    .arg(describe(expected), verseAt(expected)->text, describe(shown),
                         view.verseText->text())));
        }
        // Each refill lists exactly what the new book or chapter holds.
        if (shown.book != before.book)
            QCOMPARE(itemsOf(view.chapterBox), chapterNumbers(books, shown.book));
        // The book is compared as well because the chapter position can stay the same across a
        // boundary: leaving a one-chapter book forwards goes from chapter 0 to chapter 0, yet the
        // verses are different.
        if (shown.book != before.book || shown.chapter != before.chapter)
            QCOMPARE(itemsOf(view.verseBox), verseNumbers(books, shown.book, shown.chapter));
        // Updated only after both comparisons, which need the place from the previous step.
        before = shown;
    }
    verifyShows(view, {0, 0, 0});
}

QTEST_MAIN(VerseDialogTextTest)
#include "VerseDialogTextTest.moc"
