// SPDX-License-Identifier: MIT
// The reading dialog from the keyboard: the stepping keys do what the arrow buttons do from
// wherever the focus is, the boxes keep their own keys, the verse's scroll area scrolls a long
// verse, and Tab runs through the dialog in reading order.

#include "Place.h"
#include "support/SmallText.h"
#include "support/VerseDialogView.h"

#include "app/Identity.h"
#include "scripture/Book.h"
#include "ui/VerseDialog.h"

#include <QKeySequence>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <memory>

namespace {

// The stops Tab makes, in order, starting after the book box.
const QStringList kTabOrder = {"chapter_box", "verse_box", "prev_button", "scrollArea",
                               "next_button", "label_4",   "pushButton",  "book_box"};

struct ActiveDialog
{
    ActiveDialog(QList<Book *> *books, Place start)
        : dialog(dialogAt(books, start))
        , view(dialog.get())
    {
        dialog->show();
        active = QTest::qWaitForWindowActive(dialog.get());
    }

    // Puts the keyboard focus on the named widget of the dialog.
    bool focus(const QString &name) const
    {
        auto *widget = dialog->findChild<QWidget *>(name);
        if (!widget)
            return false;
        widget->setFocus(Qt::OtherFocusReason);
        return QApplication::focusWidget() == widget;
    }

    std::unique_ptr<VerseDialog> dialog;
    VerseDialogView view;
    bool active = false;
};

// One press of Tab or Shift+Tab, and where the focus lands. At the link label the stop is its
// link, which the label shows as its selected text.
QString tabOnce(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return QString();
    if (auto *label = qobject_cast<QLabel *>(focus))
        return label->selectedText() == QLatin1String(kMakerUrl)
            ? focus->objectName()
            : focus->objectName() + QStringLiteral(" without its link");
    return focus->objectName();
}

} // namespace

class VerseDialogKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void keyDoesWhatItsButtonDoes_data();
    void keyDoesWhatItsButtonDoes();
    void boxesKeepTheirKeys_data();
    void boxesKeepTheirKeys();
    void pageKeysByFocus_data();
    void pageKeysByFocus();
    void scrollAreaScrollsALongVerse_data();
    void scrollAreaScrollsALongVerse();
    void tabRunsInReadingOrder();
    void backtabRunsBack();

private:
    QObject owner;
    QList<Book *> books;
};

void VerseDialogKeysTest::init()
{
    qDeleteAll(owner.children());
    books = buildSmallText(kThreeBooks, &owner);
}

void VerseDialogKeysTest::keyDoesWhatItsButtonDoes_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Place>("start");
    QTest::addColumn<QString>("button");
    QTest::addColumn<Place>("expected");

    const QKeySequence altLeft(Qt::ALT | Qt::Key_Left);
    const QKeySequence altRight(Qt::ALT | Qt::Key_Right);
    const QKeySequence pageUp(Qt::Key_PageUp);
    const QKeySequence pageDown(Qt::Key_PageDown);
    // Page Up and Page Down only where no focused widget uses them itself; the scroll area and the
    // boxes keep them (pageKeysByFocus).
    const QStringList focuses = {"book_box",    "chapter_box", "verse_box", "prev_button",
                                 "next_button", "verse_text",  "label_4",   "pushButton"};
    const QStringList pageFocuses = {"prev_button", "next_button", "verse_text", "label_4",
                                     "pushButton"};

    struct Step
    {
        const char *where;
        Place start;
        Place afterNext;
        Place afterPrev;
    };
    const Step steps[] = {
        {"within a chapter", {0, 0, 1}, {0, 0, 2}, {0, 0, 0}},
        {"at a chapter end", {0, 0, 2}, {0, 1, 0}, {0, 0, 1}},
        {"into a single verse numbered 2", {0, 2, 0}, {0, 2, 1}, {0, 1, 0}},
        {"at a book end", {0, 2, 1}, {1, 0, 0}, {0, 2, 0}},
        {"at a book start", {1, 0, 0}, {1, 0, 1}, {0, 2, 1}},
        {"at the text's end", {2, 1, 2}, {0, 0, 0}, {2, 1, 1}},
        {"at the text's start", {0, 0, 0}, {0, 0, 1}, {2, 1, 2}},
    };
    int focusTurn = 0;
    int pageFocusTurn = 0;
    auto row = [&](const Step &step, const char *keyName, const QKeySequence &key,
                   const char *button, Place expected) {
        const bool pageKey = key == pageUp || key == pageDown;
        const QString focus = pageKey ? pageFocuses.at(pageFocusTurn++ % pageFocuses.size())
                                      : focuses.at(focusTurn++ % focuses.size());
        QTest::addRow("%s %s from %s", keyName, step.where, qPrintable(focus))
            << key << focus << step.start << QString::fromLatin1(button) << expected;
    };
    for (const Step &step : steps) {
        row(step, "Alt+Right", altRight, "next", step.afterNext);
        row(step, "Page Down", pageDown, "next", step.afterNext);
        row(step, "Alt+Left", altLeft, "prev", step.afterPrev);
        row(step, "Page Up", pageUp, "prev", step.afterPrev);
    }

    // In the verse box at a chapter's edge the step must still cross into the next or previous
    // chapter.
    QTest::newRow("Alt+Right in the verse box at a chapter end")
        << altRight << "verse_box" << Place{0, 0, 2} << "next" << Place{0, 1, 0};
    QTest::newRow("Alt+Left in the verse box at a chapter start")
        << altLeft << "verse_box" << Place{2, 1, 0} << "prev" << Place{2, 0, 1};
    QTest::newRow("Alt+Right in the book box at the last book")
        << altRight << "book_box" << Place{2, 1, 2} << "next" << Place{0, 0, 0};

    // Enter in a box reads on, as the next arrow is the dialog's default button.
    QTest::newRow("Enter in the verse box at a chapter end")
        << QKeySequence(Qt::Key_Return) << "verse_box" << Place{0, 0, 2} << "next"
        << Place{0, 1, 0};
    QTest::newRow("Enter in the book box at the text's end")
        << QKeySequence(Qt::Key_Enter) << "book_box" << Place{2, 1, 2} << "next" << Place{0, 0, 0};
}

void VerseDialogKeysTest::keyDoesWhatItsButtonDoes()
{
    QFETCH(QKeySequence, key);
    QFETCH(QString, focus);
    QFETCH(Place, start);
    QFETCH(QString, button);
    QFETCH(Place, expected);

    Place byButton;
    QString textByButton;
    {
        const ActiveDialog clicked(&books, start);
        clicked.view.act(button);
        byButton = placeOf(clicked.view);
        textByButton = clicked.view.verseText->text();
    }
    QCOMPARE(byButton, expected);

    const ActiveDialog pressed(&books, start);
    QVERIFY(pressed.active);
    QVERIFY2(pressed.focus(focus), qPrintable(focus));
    QTest::keySequence(QApplication::focusWidget(), key);
    QCOMPARE(placeOf(pressed.view), byButton);
    QCOMPARE(pressed.view.verseText->text(), textByButton);
    QCOMPARE(itemsOf(pressed.view.verseBox), verseNumbers(books, expected.book, expected.chapter));
    QVERIFY(pressed.dialog->isVisible());
}

void VerseDialogKeysTest::boxesKeepTheirKeys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Place>("start");
    QTest::addColumn<QString>("keys"); // a key name, or text typed
    QTest::addColumn<Place>("expected");

    QTest::newRow("Down in the verse box")
        << "verse_box" << Place{0, 0, 0} << "Down" << Place{0, 0, 1};
    QTest::newRow("Up in the verse box") << "verse_box" << Place{0, 0, 1} << "Up" << Place{0, 0, 0};
    // The box's own key stops at its last entry; it does not step into the next chapter.
    QTest::newRow("Down at the verse box's end")
        << "verse_box" << Place{0, 0, 2} << "Down" << Place{0, 0, 2};
    QTest::newRow("Down in the chapter box")
        << "chapter_box" << Place{0, 0, 2} << "Down" << Place{0, 1, 0};
    QTest::newRow("Up in the chapter box")
        << "chapter_box" << Place{0, 2, 1} << "Up" << Place{0, 1, 0};
    QTest::newRow("Down in the book box")
        << "book_box" << Place{0, 1, 0} << "Down" << Place{1, 0, 0};
    QTest::newRow("Up at the book box's start")
        << "book_box" << Place{0, 0, 1} << "Up" << Place{0, 0, 1};
    QTest::newRow("a letter in the book box")
        << "book_box" << Place{0, 0, 0} << "g" << Place{2, 0, 0};
    QTest::newRow("a digit in the verse box")
        << "verse_box" << Place{2, 1, 0} << "3" << Place{2, 1, 2};
}

void VerseDialogKeysTest::boxesKeepTheirKeys()
{
    QFETCH(QString, focus);
    QFETCH(Place, start);
    QFETCH(QString, keys);
    QFETCH(Place, expected);

    const ActiveDialog open(&books, start);
    QVERIFY(open.active);
    QVERIFY(open.focus(focus));
    if (keys == QLatin1String("Down"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    else if (keys == QLatin1String("Up"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    else
        QTest::keyClicks(QApplication::focusWidget(), keys);

    QCOMPARE(placeOf(open.view), expected);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(open.view.verseText->text(), verseTextAt(books, expected));
}

void VerseDialogKeysTest::pageKeysByFocus_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Place>("start");
    QTest::addColumn<Place>("expected");
    QTest::addColumn<bool>("scrolls");

    // Every widget the focus can be on; the verse label passes its keys to the scroll area.
    const QStringList widgets = {"book_box",    "chapter_box", "verse_box",
                                 "prev_button", "scrollArea",  "next_button",
                                 "verse_text",  "label_4",     "pushButton"};
    // Beta 2:2 stands in the middle of every box, so that each box's own move differs from the
    // step; at a chapter's edge the verse box's own move stops where the step crosses over.
    struct Case
    {
        int key;
        Place start;
        Place stepped;
        Place inBookBox;
        Place inChapterBox;
        Place inVerseBox;
    };
    const Case cases[] = {
        // in the middle of every box
        {Qt::Key_PageDown, {1, 1, 1}, {1, 1, 2}, {2, 0, 0}, {1, 2, 0}, {1, 1, 2}},
        {Qt::Key_PageUp, {1, 1, 1}, {1, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}},
        // at a chapter's end, and at its start
        {Qt::Key_PageDown, {1, 1, 2}, {1, 2, 0}, {2, 0, 0}, {1, 2, 0}, {1, 1, 2}},
        {Qt::Key_PageUp, {1, 1, 0}, {1, 0, 2}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}},
    };
    for (const Case &c : cases) {
        for (const QString &widget : widgets) {
            Place expected = c.stepped;
            if (widget == QLatin1String("book_box"))
                expected = c.inBookBox;
            else if (widget == QLatin1String("chapter_box"))
                expected = c.inChapterBox;
            else if (widget == QLatin1String("verse_box"))
                expected = c.inVerseBox;
            const bool scrolls = widget == QLatin1String("scrollArea");
            QTest::addRow("%s at %s in %s", c.key == Qt::Key_PageDown ? "Page Down" : "Page Up",
                          qPrintable(describe(c.start)), qPrintable(widget))
                << widget << c.key << c.start << (scrolls ? c.start : expected) << scrolls;
        }
    }
}

// Page Up and Page Down step only where the focused widget has no use of its own for them: the
// scroll area scrolls and each box moves its own entry, as Qt's box does.
void VerseDialogKeysTest::pageKeysByFocus()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(Place, start);
    QFETCH(Place, expected);
    QFETCH(bool, scrolls);

    QList<Book *> text = buildSmallText(
        QStringLiteral("Alpha: 1=1,2 | Beta: 1=1,2,3; 2=1,2,3; 3=1,2 | Gamma: 1=1,2"), &owner);
    const ActiveDialog open(&text, start);
    QVERIFY(open.active);
    // A verse too long for the dialog, scrolled half-way, so that a scroll either way shows.
    const QString longVerse =
        QStringLiteral("Beta 2:2") + QString(40, QLatin1Char('\n')) + QStringLiteral("end");
    open.view.verseText->setText(longVerse);
    QScrollBar *bar =
        open.dialog->findChild<QScrollArea *>(QStringLiteral("scrollArea"))->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    const int middle = bar->maximum() / 2;
    bar->setValue(middle);
    QVERIFY2(open.focus(focus), qPrintable(focus));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(placeOf(open.view), expected);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    if (scrolls) {
        QVERIFY2(key == Qt::Key_PageDown ? bar->value() > middle : bar->value() < middle,
                 qPrintable(QString::number(bar->value())));
    }
    // A box at its end keeps the verse shown, the long one.
    QCOMPARE(open.view.verseText->text(),
             expected == start ? longVerse : verseTextAt(text, expected));
}

void VerseDialogKeysTest::scrollAreaScrollsALongVerse_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("fromTheEnd");

    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << false;
    QTest::newRow("Down") << int(Qt::Key_Down) << false;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << true;
    QTest::newRow("Up") << int(Qt::Key_Up) << true;
}

void VerseDialogKeysTest::scrollAreaScrollsALongVerse()
{
    QFETCH(int, key);
    QFETCH(bool, fromTheEnd);

    // A verse many lines long, in a dialog far too low to show it whole.
    const QString lines(40, QLatin1Char('\n'));
    QList<Book *> tall = buildSmallText(QStringLiteral("Alpha: 1=1,2"), &owner);
    const ActiveDialog open(&tall, {0, 0, 0});
    QVERIFY(open.active);
    open.view.verseText->setText(QStringLiteral("Alpha 1:1") + lines + QStringLiteral("end"));
    auto *area = open.dialog->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    QVERIFY(area);
    QScrollBar *bar = area->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    QVERIFY(open.focus(QStringLiteral("scrollArea")));
    const int start = fromTheEnd ? bar->maximum() : 0;
    bar->setValue(start);

    QTest::keyClick(area, Qt::Key(key));
    QVERIFY2(fromTheEnd ? bar->value() < start : bar->value() > start,
             qPrintable(QString::number(bar->value())));
    QCOMPARE(placeOf(open.view), (Place{0, 0, 0}));
    QCOMPARE(QApplication::focusWidget(), area);
}

void VerseDialogKeysTest::tabRunsInReadingOrder()
{
    const ActiveDialog open(&books, {0, 0, 0});
    QVERIFY(open.active);
    QCOMPARE(QApplication::focusWidget(), open.view.bookBox); // where the dialog opens

    QStringList stops;
    for (int i = 0; i < kTabOrder.size(); ++i)
        stops << tabOnce(Qt::Key_Tab);
    QCOMPARE(stops, kTabOrder);
    QCOMPARE(placeOf(open.view), (Place{0, 0, 0}));
}

void VerseDialogKeysTest::backtabRunsBack()
{
    const ActiveDialog open(&books, {0, 0, 0});
    QVERIFY(open.active);
    QVERIFY(open.focus(QStringLiteral("book_box")));

    QStringList stops;
    for (int i = 0; i < kTabOrder.size(); ++i)
        stops.prepend(tabOnce(Qt::Key_Backtab));
    // Backwards from the book box: Close, the link, ... back to the book box; read in reverse,
    // the same run as forwards.
    QCOMPARE(stops, QStringList{"book_box"} + kTabOrder.mid(0, kTabOrder.size() - 1));
}

QTEST_MAIN(VerseDialogKeysTest)
#include "VerseDialogKeysTest.moc"
