// SPDX-License-Identifier: MIT
// The reading dialog on small texts built for each case: opening, stepping across chapter and book
// boundaries and round both ends, choosing, the refill guard, several dialogs at once, and texts
// or start positions the dialog cannot read.

#include "Place.h"
#include "support/SmallText.h"
#include "support/VerseDialogView.h"

#include "scripture/Book.h"
#include "ui/VerseDialog.h"

#include <QPointer>
#include <QtTest>

#include <climits>
#include <memory>
#include <utility>

namespace {

// A small text and the dialog open on it; the text outlives the dialog, as in the program.
struct OpenDialog
{
    // The initialisers run in the order the members are declared: owner, books, dialog, view. Each
    // needs the one before it, and the dialog is given the address of the books member itself, so
    // the declarations below must keep this order.
    OpenDialog(const QString &layout, Place start)
        : books(buildSmallText(layout, &owner))
        , dialog(new VerseDialog(&books, start.book, start.chapter, start.verse))
        , view(dialog)
    {}
    // The body runs before the members are destroyed, so the dialog goes while books and owner
    // still exist. If the dialog had already been destroyed, the QPointer would be null and the
    // delete would do nothing.
    ~OpenDialog() { delete dialog; }

    // Declared first, so it exists when buildSmallText takes its address and is destroyed last.
    QObject owner;
    QList<Book *> books;
    QPointer<VerseDialog> dialog;
    VerseDialogView view;
};

// Builds its own copy of the text from the layout, so the expected words don't come from the list
// the dialog under test reads. The string is returned by value and outlives the local owner. Rows
// in steps_data pass places holding -1 through here, so verseTextAt has to accept them.
QString textAt(const QString &layout, Place p)
{
    QObject owner;
    return verseTextAt(buildSmallText(layout, &owner), p);
}

} // namespace

// Qt Test runs each private slot as a test, once for every row its matching _data slot adds.
// Helpers such as verifyShows therefore stay out of the slots section, or they would be taken for
// tests.
class VerseDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void declaresItsFivePrivateSlots();
    void opensAtStart_data();
    void opensAtStart();
    void steps_data();
    void steps();
    void choosing_data();
    void choosing();
    void refillIgnoresIndexOfClear_data();
    void refillIgnoresIndexOfClear();
    void unreadableStartShowsNothing_data();
    void unreadableStartShowsNothing();
    void opensAsModelessTopLevelWindow();
    void dialogsAreIndependent();
    void closingDestroysOnlyThatDialog_data();
    void closingDestroysOnlyThatDialog();

private:
    // The boxes list what the text holds at the place they stand, and the label shows that verse.
    static void verifyShows(const OpenDialog &open, Place expected, const QString &text);
};

// A failing QCOMPARE returns from this function and not from the test that called it, so the tests
// here call it as their last step. For a hollow place such as {1, -1, -1} the -1 also goes to
// verseNumbers, whose list must then match an empty verse box.
void VerseDialogTest::verifyShows(const OpenDialog &open, Place expected, const QString &text)
{
    const VerseDialogView &view = open.view;
    QCOMPARE(placeOf(view), expected);
    QCOMPARE(view.verseText->text(), text);
    QCOMPARE(view.bookBox->count(), open.books.size());
    QCOMPARE(itemsOf(view.chapterBox), chapterNumbers(open.books, expected.book));
    QCOMPARE(itemsOf(view.verseBox), verseNumbers(open.books, expected.book, expected.chapter));
}

// Reads the meta-object that moc generates, so it needs no dialog instance. It pins the slots'
// order, signatures, access and parameter names; renaming a parameter in the header is enough to
// fail it.
void VerseDialogTest::declaresItsFivePrivateSlots()
{
    const QMetaObject &meta = VerseDialog::staticMetaObject;
    QCOMPARE(meta.superClass(), &QDialog::staticMetaObject);
    // propertyCount includes inherited properties and propertyOffset is the number inherited, so
    // equality means VerseDialog declares none of its own.
    QCOMPARE(meta.propertyCount(), meta.propertyOffset());
    // Listed in the order the slots stand in the meta-object, which follows their declaration.
    // Moving a slot in the class means moving its entry here.
    const QList<QPair<QByteArray, QByteArray>> expected = {
        {"fillChapters(int)", "p_Book"}, {"fillVerses(int)", "p_Chapter"},
        {"showVerse(int)", "p_Verse"},   {"goNext()", QByteArray()},
        {"goPrev()", QByteArray()},
    };
    // The same subtraction leaves the methods the class itself declares. Signals and invokable
    // methods count too, so adding one fails here before the loop compares signatures.
    QCOMPARE(meta.methodCount() - meta.methodOffset(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        QCOMPARE(method.methodSignature(), expected.at(i).first);
        QCOMPARE(method.methodType(), QMetaMethod::Slot);
        QCOMPARE(method.access(), QMetaMethod::Private);
        QCOMPARE(method.returnType(), int(QMetaType::Void));
        // goNext and goPrev have no parameters, and value(0) on their empty list gives an empty
        // QByteArray, which equals the one in the table.
        QCOMPARE(method.parameterNames().value(0), expected.at(i).second);
    }
}

// A Place holds zero-based positions, not printed numbers. {0, 1, 0} is the first verse of the
// second chapter of the first book, and that verse is numbered 2, so a dialog that mixed up
// position and number would fail this row.
void VerseDialogTest::opensAtStart_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<Place>("start");

    QTest::newRow("first verse") << kThreeBooks << Place{0, 0, 0};
    QTest::newRow("middle of a chapter") << kThreeBooks << Place{0, 0, 1};
    QTest::newRow("single verse numbered 2") << kThreeBooks << Place{0, 1, 0};
    QTest::newRow("single-chapter book") << kThreeBooks << Place{1, 0, 1};
    QTest::newRow("last verse") << kThreeBooks << Place{2, 1, 2};
    // The hollow book takes position 0, so Alpha is book 1 and the start is its second verse. An
    // empty book earlier in the list must not shift or block the opening.
    QTest::newRow("behind a book without chapters")
        << QStringLiteral("Hollow: | Alpha: 1=1,2") << Place{1, 0, 1};
}

void VerseDialogTest::opensAtStart()
{
    QFETCH(QString, layout);
    QFETCH(Place, start);

    const OpenDialog open(layout, start);
    QVERIFY(open.view.isComplete());
    verifyShows(open, start, textAt(layout, start));
}

// Each row gives a text, a start, the actions to perform in turn and the place they must end at.
void VerseDialogTest::steps_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<Place>("start");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<Place>("expected");

    const QStringList next{QStringLiteral("next")};
    const QStringList prev{QStringLiteral("prev")};
    // The typed parameters turn braces such as {0, 0, 1} into a Place and {"prev", "next"} into a
    // QStringList. QTestData's << needs values of exactly the column's type and could not take the
    // bare braces.
    auto row = [](const char *name, const QString &layout, Place start, const QStringList &actions,
                  Place expected) {
        QTest::newRow(name) << layout << start << actions << expected;
    };

    row("next within a chapter", kThreeBooks, {0, 0, 0}, next, {0, 0, 1});
    row("prev within a chapter", kThreeBooks, {0, 0, 1}, prev, {0, 0, 0});
    row("next across a chapter boundary", kThreeBooks, {2, 0, 1}, next, {2, 1, 0});
    row("prev across a chapter boundary", kThreeBooks, {2, 1, 0}, prev, {2, 0, 1});
    row("next into a single verse numbered 2", kThreeBooks, {0, 0, 2}, next, {0, 1, 0});
    row("next out of a single-verse chapter", kThreeBooks, {0, 1, 0}, next, {0, 2, 0});
    row("prev into a single verse numbered 2", kThreeBooks, {0, 2, 0}, prev, {0, 1, 0});
    row("prev out of a single-verse chapter", kThreeBooks, {0, 1, 0}, prev, {0, 0, 2});
    row("next across a book boundary", kThreeBooks, {0, 2, 1}, next, {1, 0, 0});
    row("prev across a book boundary", kThreeBooks, {1, 0, 0}, prev, {0, 2, 1});
    row("prev into a single-chapter book", kThreeBooks, {2, 0, 0}, prev, {1, 0, 1});
    row("next at the end wraps to the start", kThreeBooks, {2, 1, 2}, next, {0, 0, 0});
    row("prev at the start wraps to the end", kThreeBooks, {0, 0, 0}, prev, {2, 1, 2});

    // After a backward step across a boundary, what follows must behave as usual.
    row("on back through a single-chapter book", kThreeBooks, {2, 0, 0}, {"prev", "prev", "prev"},
        {0, 2, 1});
    // The step back lands on {0, 1, 0}, where the verse box has one entry. Choosing chapter 2 must
    // then fill the box again and show its first verse.
    row("prev into a single verse, then choose a chapter", kThreeBooks, {0, 2, 0},
        {"prev", "chapter 2"}, {0, 2, 0});
    // The wrap leaves chapter 1, verse 2 current. Book 1 has a single chapter, so neither position
    // may be carried over; the choice has to start again at {1, 0, 0}.
    row("prev wrap, then choose a book", kThreeBooks, {0, 0, 0}, {"prev", "book 1"}, {1, 0, 0});
    row("prev across a book and next back", kThreeBooks, {1, 0, 0}, {"prev", "next"}, {1, 0, 0});
    row("wrap forward and back", kThreeBooks, {2, 1, 2}, {"next", "prev"}, {2, 1, 2});
    // Stepping back enters the previous book at its last chapter and that chapter's last verse:
    // chapter 1, whose one verse is at position 0.
    row("prev into a previous book ending in a single verse",
        QStringLiteral("Alpha: 1=1,2; 2=2 | Beta: 1=1"), {1, 0, 0}, prev, {0, 1, 0});
    row("prev into a book of a single verse", QStringLiteral("Solo: 1=5 | Beta: 1=1,2"), {1, 0, 0},
        prev, {0, 0, 0});

    // A one-book text wraps within its book.
    const QString oneBook = QStringLiteral("One: 1=1,2; 2=1,2");
    row("one book: next at the end wraps", oneBook, {0, 1, 1}, next, {0, 0, 0});
    row("one book: prev at the start wraps", oneBook, {0, 0, 0}, prev, {0, 1, 1});
    row("one book: prev wrap, then choose a chapter", oneBook, {0, 0, 0}, {"prev", "chapter 0"},
        {0, 0, 0});
    const QString oneVerse = QStringLiteral("Only: 1=7");
    // The one verse is both first and last, so either step wraps to the place it left and must
    // still show its text.
    row("one verse: next stays", oneVerse, {0, 0, 0}, next, {0, 0, 0});
    row("one verse: prev stays", oneVerse, {0, 0, 0}, prev, {0, 0, 0});

    // A text cut short may hold a book without chapters or a chapter without verses: stepping
    // shows nothing there and moves on.
    const QString hollowBook = QStringLiteral("Alpha: 1=1 | Hollow: | Gamma: 1=1");
    // -1 is the current index of an empty combo box: the book box stands on Hollow while the
    // chapter and verse boxes hold nothing.
    row("next into a book without chapters", hollowBook, {0, 0, 0}, next, {1, -1, -1});
    // The steps go {0, 0, 0}, {1, -1, -1}, {2, 0, 0}. The hollow book takes one step of its own,
    // and leaving it must work although there is no chapter or verse to count from.
    row("next past a book without chapters", hollowBook, {0, 0, 0}, {"next", "next"}, {2, 0, 0});
    row("prev past a book without chapters", hollowBook, {2, 0, 0}, {"prev", "prev"}, {0, 0, 0});
    const QString hollowEnd = QStringLiteral("Alpha: 1=1,2 | Hollow:");
    row("next wraps from a last book without chapters", hollowEnd, {0, 0, 1}, {"next", "next"},
        {0, 0, 0});
    row("prev wraps into a last book without chapters", hollowEnd, {0, 0, 0}, prev, {1, -1, -1});
    const QString hollowChapter = QStringLiteral("Alpha: 1=1; 2=; 3=1");
    // The first step rests on the empty chapter 1 and the second reaches {0, 2, 0}. If empty
    // chapters were skipped, two steps would wrap round to {0, 0, 0}.
    row("next past a chapter without verses", hollowChapter, {0, 0, 0}, {"next", "next"},
        {0, 2, 0});
    row("prev past a chapter without verses", hollowChapter, {0, 2, 0}, {"prev", "prev"},
        {0, 0, 0});
}

// The actions run one after another on the same dialog and the result is checked once at the end,
// so state left behind by an earlier step shows up in the final place, text or box contents.
void VerseDialogTest::steps()
{
    QFETCH(QString, layout);
    QFETCH(Place, start);
    QFETCH(QStringList, actions);
    QFETCH(Place, expected);

    const OpenDialog open(layout, start);
    for (const QString &action : actions)
        open.view.act(action);
    verifyShows(open, expected, textAt(layout, expected));
}

// The number in an action is a position in the box, not the number printed there: "verse 2" picks
// the third entry. Choosing a book or chapter resets what lies below it to position 0, as from {0,
// 2, 1} to {2, 0, 0}.
void VerseDialogTest::choosing_data()
{
    QTest::addColumn<Place>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<Place>("expected");

    QTest::newRow("a book shows its first verse") << Place{0, 2, 1} << "book 2" << Place{2, 0, 0};
    QTest::newRow("a book back to the first") << Place{2, 1, 2} << "book 0" << Place{0, 0, 0};
    QTest::newRow("a chapter shows its first verse")
        << Place{2, 0, 1} << "chapter 1" << Place{2, 1, 0};
    QTest::newRow("a chapter whose verses start at 2")
        << Place{0, 0, 2} << "chapter 1" << Place{0, 1, 0};
    QTest::newRow("a verse") << Place{2, 1, 0} << "verse 2" << Place{2, 1, 2};
}

void VerseDialogTest::choosing()
{
    QFETCH(Place, start);
    QFETCH(QString, action);
    QFETCH(Place, expected);

    const OpenDialog open(kThreeBooks, start);
    open.view.act(action);
    verifyShows(open, expected, textAt(kThreeBooks, expected));
}

// Every row moves to another chapter or book, so at least one box that already has entries must be
// refilled.
void VerseDialogTest::refillIgnoresIndexOfClear_data()
{
    QTest::addColumn<Place>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<Place>("expected");

    QTest::newRow("choosing a book") << Place{0, 0, 1} << "book 2" << Place{2, 0, 0};
    QTest::newRow("choosing a chapter") << Place{0, 0, 1} << "chapter 2" << Place{0, 2, 0};
    QTest::newRow("next into another book") << Place{0, 2, 1} << "next" << Place{1, 0, 0};
    QTest::newRow("prev into another book") << Place{2, 0, 0} << "prev" << Place{1, 0, 1};
}

// QComboBox::clear() emits currentIndexChanged(-1) when an entry was current. A dialog that acted
// on that -1 would change the label halfway through a refill, so the label is sampled at those
// moments and compared with the text from before the action.
void VerseDialogTest::refillIgnoresIndexOfClear()
{
    QFETCH(Place, start);
    QFETCH(QString, action);
    QFETCH(Place, expected);

    const OpenDialog open(kThreeBooks, start);
    const QString before = open.view.verseText->text();

    // Connected after the dialog's own slots, so each probe runs once the dialog has handled the
    // same signal.
    QStringList textsAtClear;
    for (QComboBox *box : {open.view.bookBox, open.view.chapterBox, open.view.verseBox}) {
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [&](int index) {
            if (index == -1)
                textsAtClear << open.view.verseText->text();
        });
    }
    open.view.act(action);

    // Without this check the loop below would pass on an empty list, proving nothing if no box had
    // been cleared.
    QVERIFY(!textsAtClear.isEmpty());
    for (const QString &text : std::as_const(textsAtClear))
        QCOMPARE(text, before);
    verifyShows(open, expected, textAt(kThreeBooks, expected));
}

// Positions are checked against the text's real shape: book 1 has one chapter, so {1, 1, 0} is
// just past its end, and chapter 1 of book 0 has one verse, so {0, 1, 1} is too. The extreme row
// uses values where adding or subtracting 1 would overflow an int.
void VerseDialogTest::unreadableStartShowsNothing_data()
{
    QTest::addColumn<bool>("noList");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<Place>("start");

    QTest::newRow("no list") << true << QString() << Place{0, 0, 0};
    QTest::newRow("empty list") << false << QString() << Place{0, 0, 0};
    QTest::newRow("book past the end") << false << kThreeBooks << Place{3, 0, 0};
    QTest::newRow("book negative") << false << kThreeBooks << Place{-1, 0, 0};
    QTest::newRow("chapter past the end") << false << kThreeBooks << Place{1, 1, 0};
    QTest::newRow("chapter negative") << false << kThreeBooks << Place{0, -1, 0};
    QTest::newRow("verse past the end") << false << kThreeBooks << Place{0, 1, 1};
    QTest::newRow("verse negative") << false << kThreeBooks << Place{2, 1, -1};
    QTest::newRow("far outside") << false << kThreeBooks << Place{INT_MAX, INT_MIN, INT_MAX};
    QTest::newRow("book without chapters") << false << QStringLiteral("Hollow:") << Place{0, 0, 0};
    QTest::newRow("chapter without verses")
        << false << QStringLiteral("Alpha: 1=") << Place{0, 0, 0};
}

// A bad start must leave even the book box empty, although kThreeBooks has books to list.
void VerseDialogTest::unreadableStartShowsNothing()
{
    QFETCH(bool, noList);
    QFETCH(QString, layout);
    QFETCH(Place, start);

    QObject owner;
    QList<Book *> books = buildSmallText(layout, &owner);
    QPointer<VerseDialog> dialog =
        new VerseDialog(noList ? nullptr : &books, start.book, start.chapter, start.verse);
    const VerseDialogView view(dialog);
    QVERIFY(view.isComplete());
    dialog->show();

    // Steps are tried both before and after the choices, so no action may fill the boxes or the
    // label for a later one.
    for (const char *action : {"next", "prev", "book 0", "chapter 0", "verse 0", "prev", "next"}) {
        view.act(QLatin1String(action));
        QCOMPARE(view.verseText->text(), QString());
        QCOMPARE(view.bookBox->count(), 0);
        QCOMPARE(view.chapterBox->count(), 0);
        QCOMPARE(view.verseBox->count(), 0);
    }

    // Close still works, so the empty dialog does not stay on the screen.
    view.closeButton->click();
    // Deletion on close is deferred to the event loop, so the pointer becomes null only after
    // events are processed. QTRY_VERIFY keeps processing them while it waits.
    QTRY_VERIFY(dialog.isNull());
}

void VerseDialogTest::opensAsModelessTopLevelWindow()
{
    QObject owner;
    QList<Book *> books = buildSmallText(kThreeBooks, &owner);
    QPointer<VerseDialog> dialog = new VerseDialog(&books, 0, 0, 0);
    dialog->show();
    // The window system may show and resize a window asynchronously, so the checks start once it
    // is exposed, and the resizes below are polled with QTRY_COMPARE.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    QCOMPARE(dialog->parent(), nullptr);
    QVERIFY(dialog->isWindow());
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->windowModality(), Qt::NonModal);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Quillmere"));
    QCOMPARE(dialog->size(), QSize(528, 230));
    QCOMPARE(dialog->locale(), QLocale(QLocale::English, QLocale::UnitedStates));

    // Resizable: the user can make it larger and smaller than it opens.
    dialog->resize(700, 320);
    QTRY_COMPARE(dialog->size(), QSize(700, 320));
    dialog->resize(400, 200);
    QTRY_COMPARE(dialog->size(), QSize(400, 200));

    dialog->close();
    QTRY_VERIFY(dialog.isNull());
}

// Both dialogs read the same list, so whatever they remember about their place has to be their
// own. The second is a stack object declared after the first and is therefore destroyed before the
// list it reads.
void VerseDialogTest::dialogsAreIndependent()
{
    OpenDialog first(kThreeBooks, {0, 0, 0});
    VerseDialog second(&first.books, 0, 0, 0);
    const VerseDialogView other(&second);

    // The place moves through {0, 0, 1}, {0, 0, 2}, {0, 1, 0}, then {2, 0, 0} by choice, and back
    // to {1, 0, 1}.
    for (const char *action : {"next", "next", "next", "book 2", "prev"})
        first.view.act(QLatin1String(action));
    QCOMPARE(placeOf(first.view), (Place{1, 0, 1}));
    QCOMPARE(placeOf(other), (Place{0, 0, 0}));
    QCOMPARE(other.verseText->text(), QStringLiteral("Alpha 1:1"));
    QCOMPARE(itemsOf(other.verseBox), (QStringList{"1", "2", "3"}));

    // Now the other dialog moves, wrapping from the first verse to the last, and the first one
    // must stay where it was.
    other.act(QStringLiteral("prev"));
    QCOMPARE(placeOf(other), (Place{2, 1, 2}));
    QCOMPARE(placeOf(first.view), (Place{1, 0, 1}));
    QCOMPARE(first.view.verseText->text(), QStringLiteral("Beta 1:2"));
}

void VerseDialogTest::closingDestroysOnlyThatDialog_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("Close button") << "button";
    QTest::newRow("close box") << "close";
    // QDialog answers Escape with reject() and not close(). Both paths honour WA_DeleteOnClose,
    // but they are separate, so each has its row.
    QTest::newRow("Escape") << "escape";
}

void VerseDialogTest::closingDestroysOnlyThatDialog()
{
    QFETCH(QString, how);

    QObject owner;
    QList<Book *> books = buildSmallText(kThreeBooks, &owner);
    QPointer<VerseDialog> closing = new VerseDialog(&books, 0, 0, 0);
    QPointer<VerseDialog> staying = new VerseDialog(&books, 0, 0, 0);
    // The test doesn't close this dialog, so the unique_ptr deletes it on leaving, before books
    // and owner go.
    const std::unique_ptr<VerseDialog> cleanup(staying);
    staying->show();
    closing->show();
    QVERIFY(QTest::qWaitForWindowExposed(closing));

    const VerseDialogView view(closing);
    if (how == QLatin1String("button"))
        view.closeButton->click();
    else if (how == QLatin1String("close"))
        QVERIFY(closing->close());
    else
        QTest::keyClick(closing, Qt::Key_Escape);
    QTRY_VERIFY(closing.isNull());

    // The survivor must still be visible and able to step, which shows that closing the other left
    // the shared text intact.
    QVERIFY(!staying.isNull());
    QVERIFY(staying->isVisible());
    const VerseDialogView left(staying);
    left.act(QStringLiteral("next"));
    QCOMPARE(left.verseText->text(), QStringLiteral("Alpha 1:2"));
}

// Q_OBJECT is used in a .cpp file, so the moc output has to be included below it, where the class
// is already defined.
QTEST_MAIN(VerseDialogTest)
#include "VerseDialogTest.moc"
