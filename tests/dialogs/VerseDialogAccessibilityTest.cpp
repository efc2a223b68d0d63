// SPDX-License-Identifier: MIT
// What a screen reader learns from the reading dialog: named arrows with tooltips, boxes known by
// their labels, and a verse text that says which verse it holds, after every step.

#include "Place.h"
#include "support/VerseDialogView.h"

#include "support/SmallText.h"

#include "scripture/Book.h"
#include "ui/VerseDialog.h"

#include <QAccessible>
#include <QtTest>

#include <memory>

namespace {

QAccessibleInterface *accessibleOf(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

} // namespace

class VerseDialogAccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void arrowsAreNamed_data();
    void arrowsAreNamed();
    void boxesAreKnownByTheirLabels_data();
    void boxesAreKnownByTheirLabels();
    void verseTextSaysWhichVerse_data();
    void verseTextSaysWhichVerse();

private:
    std::unique_ptr<VerseDialog> open(Place p) { return dialogAt(&books, p); }

    QObject owner;
    QList<Book *> books;
};

void VerseDialogAccessibilityTest::initTestCase()
{
    // Two books of two chapters and one book of one; the numbers count from 1, unlike positions,
    // and each verse's text ("0.1.0") differs from its reference ("Book 0 2:1").
    books = buildScripture({{2, 1}, {2}, {1, 3}}, &owner);
}

void VerseDialogAccessibilityTest::arrowsAreNamed_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");

    QTest::newRow("back") << "prev_button"
                          << "Previous verse";
    QTest::newRow("forward") << "next_button"
                             << "Next verse";
}

void VerseDialogAccessibilityTest::arrowsAreNamed()
{
    QFETCH(QString, button);
    QFETCH(QString, name);

    const auto dialog = open({0, 0, 0});
    auto *widget = dialog->findChild<QPushButton *>(button);
    QVERIFY(widget);
    QVERIFY(widget->text().isEmpty()); // the icon alone is shown
    QCOMPARE(widget->toolTip(), name);
    QAccessibleInterface *accessible = accessibleOf(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Button);
    QCOMPARE(accessible->text(QAccessible::Name), name);
}

void VerseDialogAccessibilityTest::boxesAreKnownByTheirLabels_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("current");

    QTest::newRow("book") << "book_box"
                          << "Book"
                          << "Book 2";
    QTest::newRow("chapter") << "chapter_box"
                             << "Chapter"
                             << "2";
    QTest::newRow("verse") << "verse_box"
                           << "Verse"
                           << "3";
}

void VerseDialogAccessibilityTest::boxesAreKnownByTheirLabels()
{
    QFETCH(QString, box);
    QFETCH(QString, label);
    QFETCH(QString, current);

    const auto dialog = open({2, 1, 2});
    auto *widget = dialog->findChild<QComboBox *>(box);
    QVERIFY(widget);
    QCOMPARE(widget->accessibleName(), label);
    QAccessibleInterface *accessible = accessibleOf(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::ComboBox);
    QCOMPARE(accessible->text(QAccessible::Value), current);

    // The label above the box is its label for assistive technology as well.
    QStringList labels;
    for (const auto &relation : accessible->relations(QAccessible::Label))
        labels << relation.first->text(QAccessible::Name);
    QCOMPARE(labels, QStringList{label});

#ifdef Q_OS_UNIX
    // Qt's AT-SPI bridge names a combo box by its current entry and leaves the label to the
    // relation above, which is how Orca announces it.
    QCOMPARE(accessible->text(QAccessible::Name), current);
#else
    QCOMPARE(accessible->text(QAccessible::Name), label);
#endif
}

void VerseDialogAccessibilityTest::verseTextSaysWhichVerse_data()
{
    QTest::addColumn<Place>("start");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("names"); // the name on opening, then after each action

    QTest::newRow("opening") << Place{1, 0, 1} << QStringList() << QStringList{"Book 1 1:2"};
    QTest::newRow("across a chapter end") << Place{0, 0, 1} << QStringList{"next", "prev"}
                                          << QStringList{"Book 0 1:2", "Book 0 2:1", "Book 0 1:2"};
    QTest::newRow("across a book end") << Place{0, 1, 0} << QStringList{"next", "prev"}
                                       << QStringList{"Book 0 2:1", "Book 1 1:1", "Book 0 2:1"};
    QTest::newRow("round the text's ends") << Place{2, 1, 2} << QStringList{"next", "prev"}
                                           << QStringList{"Book 2 2:3", "Book 0 1:1", "Book 2 2:3"};
    QTest::newRow("choosing") << Place{0, 0, 0} << QStringList{"book 2", "chapter 1", "verse 1"}
                              << QStringList{"Book 0 1:1", "Book 2 1:1", "Book 2 2:1",
                                             "Book 2 2:2"};
}

void VerseDialogAccessibilityTest::verseTextSaysWhichVerse()
{
    QFETCH(Place, start);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, names);

    const auto dialog = open(start);
    const VerseDialogView view(dialog.get());
    QAccessibleInterface *accessible = accessibleOf(view.verseText);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::StaticText);

    QStringList seen{accessible->text(QAccessible::Name)};
    for (const QString &action : actions) {
        view.act(action);
        seen << accessible->text(QAccessible::Name);
        // The text itself stays within reach, as the description.
        QCOMPARE(accessible->text(QAccessible::Description), view.verseText->text());
        QVERIFY(!view.verseText->text().isEmpty());
    }
    QCOMPARE(seen, names);
}

QTEST_MAIN(VerseDialogAccessibilityTest)
#include "VerseDialogAccessibilityTest.moc"
