// SPDX-License-Identifier: MIT
// Copying from the reading dialog: Ctrl+C and the verse text's "Copy verse" entry put the shown
// verse with its reference on the clipboard, in plain text and HTML; a part selected with the
// mouse is copied alone.

#include "Place.h"
#include "support/SmallText.h"
#include "support/VerseDialogView.h"

#include "scripture/Book.h"
#include "scripture/ScriptureLoader.h"
#include "ui/VerseDialog.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Compared with the full text of a menu action, so the label in the dialog must match it exactly.
const QString kCopyVerse = QStringLiteral("Copy verse");

// Chooses `entry` in the context menu the widget opens, the way a user does: the menu runs its
// own event loop, so the choice is made from inside it.
QStringList chooseFromContextMenu(QWidget *widget, const QString &entry)
{
    QStringList entries;
    // Set up before the event is sent, because sendEvent below comes back only after the menu has
    // closed. The timer then fires inside the menu's own loop, where the menu is the active popup.
    QTimer::singleShot(0, widget, [&entries, entry] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            // Every entry is noted, not just the wanted one, so that a failing caller can print
            // what the menu offered.
            entries << action->text();
            if (action->text() == entry)
                menu->setActiveAction(action);
        }
        // Return triggers the highlighted entry and closes the menu. With no match the menu must
        // be closed by hand, or its loop would go on and the test would hang.
        if (menu->activeAction())
            QTest::keyClick(menu, Qt::Key_Return);
        else
            menu->close();
    });
    const QPoint at = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    return entries;
}

// The keys go to whichever widget has the focus, as they would from a keyboard, so the focus
// decides what is copied. Callers need an active window with a focus widget, which openActive sets
// up.
void pressCopy()
{
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(QKeySequence::Copy));
}

// Compares what a reader of the HTML would see and leaves the markup itself out. Callers check
// first that the clipboard holds HTML.
QString clipboardHtmlAsText()
{
    QTextDocument document;
    document.setHtml(QGuiApplication::clipboard()->mimeData()->html());
    return document.toPlainText();
}

} // namespace

class VerseDialogCopyTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void copiesShownVerse_data();
    void copiesShownVerse();
    void copiesNumbersAsTheTextHoldsThem();
    void copiesMouseSelectionAlone_data();
    void copiesMouseSelectionAlone();
    void steppingDropsTheSelection();

private:
    // The dialog open and active at p on the embedded text, with the keyboard focus in a box.
    std::unique_ptr<VerseDialog> openActive(QList<Book *> *text, Place p);

    // Parent of the loaded text, which is read once and shared by the tests; the list below holds
    // plain pointers into its tree.
    QObject owner;
    QList<Book *> books;
};

void VerseDialogCopyTest::initTestCase()
{
    loadScripture(QStringLiteral("://ASV.xml"), &owner, books);
    // The rows name books by position from 0, so John is 42 and Revelation, the last of the 66, is
    // 65. With another count those places would point at other verses.
    QCOMPARE(books.size(), 66);
}

// Runs before every test row, so a text left on the clipboard by the row before cannot make a
// comparison pass.
void VerseDialogCopyTest::init()
{
    QGuiApplication::clipboard()->clear();
}

// Gives null if the window does not become active in time, since key presses and focus checks mean
// nothing without an active window. Each caller checks for that before going on.
std::unique_ptr<VerseDialog> VerseDialogCopyTest::openActive(QList<Book *> *text, Place p)
{
    auto dialog = dialogAt(text, p);
    dialog->show();
    if (!QTest::qWaitForWindowActive(dialog.get()))
        return nullptr;
    VerseDialogView(dialog.get()).bookBox->setFocus();
    return dialog;
}

void VerseDialogCopyTest::copiesShownVerse_data()
{
    QTest::addColumn<Place>("start");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("expected");

    QTest::newRow("first verse") << Place{0, 0, 0} << QStringList()
                                 << "In the beginning God created the heavens and the earth. "
                                    "(Genesis 1:1 ASV)";
    // Places are positions from 0: book 42, chapter 2 and verse 15 are John 3:16.
    QTest::newRow("John 3:16")
        << Place{42, 2, 15} << QStringList()
        << "For God so loved the world, that he gave his only begotten Son, that whosoever "
           "believeth on him should not perish, but have eternal life. (John 3:16 ASV)";
    QTest::newRow("last verse of a book")
        << Place{38, 3, 5} << QStringList()
        << "And he shall turn the heart of the fathers to the children, and the heart of the "
           "children to their fathers; lest I come and smite the earth with a curse. "
           "(Malachi 4:6 ASV)";
    QTest::newRow("one-chapter book")
        << Place{64, 0, 24} << QStringList()
        << "to the only God our Saviour, through Jesus Christ our Lord, be glory, majesty, "
           "dominion and power, before all time, and now, and for evermore. Amen. (Jude 1:25 ASV)";
    QTest::newRow("Psalm") << Place{18, 22, 0} << QStringList()
                           << "Jehovah is my shepherd; I shall not want. (Psalm 23:1 ASV)";
    QTest::newRow("last verse of the text")
        << Place{65, 21, 20} << QStringList()
        << "The grace of the Lord Jesus be with the saints. Amen. (Revelation 22:21 ASV)";

    // The copy follows what is shown, not where the dialog opened.
    QTest::newRow("stepped into the next book")
        << Place{0, 49, 25} << QStringList{"next"}
        << "Now these are the names of the sons of Israel, who came into Egypt (every man and "
           "his household came with Jacob): (Exodus 1:1 ASV)";
    // One step back from the first verse wraps to the last, so the expected line is that of the
    // row before the stepping rows.
    QTest::newRow("stepped back round the start")
        << Place{0, 0, 0} << QStringList{"prev"}
        << "The grace of the Lord Jesus be with the saints. Amen. (Revelation 22:21 ASV)";
    // The actions take positions too: entry 18 is Psalms, chapter entry 116 is Psalm 117 and verse
    // entry 1 is its verse 2.
    QTest::newRow("a chosen Psalm")
        << Place{0, 0, 0} << QStringList{"book 18", "chapter 116", "verse 1"}
        << "For his lovingkindness is great toward us; And the truth "
           "of Jehovah endureth for ever. Praise ye Jehovah. "
           "(Psalm 117:2 ASV)";
}

void VerseDialogCopyTest::copiesShownVerse()
{
    QFETCH(Place, start);
    QFETCH(QStringList, actions);
    QFETCH(QString, expected);

    const auto dialog = openActive(&books, start);
    QVERIFY(dialog);
    const VerseDialogView view(dialog.get());
    for (const QString &action : actions)
        view.act(action);

    // Both routes are tried on the same dialog and must give the same result. The clipboard is
    // emptied in between, so the menu cannot pass on what the keys left there.
    for (const char *route : {"Ctrl+C", "menu"}) {
        QGuiApplication::clipboard()->clear();
        if (qstrcmp(route, "Ctrl+C") == 0) {
            pressCopy();
        } else {
            const QStringList entries = chooseFromContextMenu(view.verseText, kCopyVerse);
            // A missing entry fails here with the list of those found, rather than later as a
            // puzzling difference in the clipboard.
            QVERIFY2(entries.contains(kCopyVerse), qPrintable(entries.join(QLatin1Char('|'))));
        }
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY2(data && data->hasText() && data->hasHtml(), route);
        QCOMPARE(data->text(), expected);
        QCOMPARE(clipboardHtmlAsText(), expected);
    }
    // Copying changes nothing in the dialog.
    QCOMPARE(view.verseText->text(), expected.left(expected.lastIndexOf(QLatin1String(" ("))));
}

void VerseDialogCopyTest::copiesNumbersAsTheTextHoldsThem()
{
    // The second chapter is numbered "7" and its only verse "2": positions would say 2:1.
    QObject smallOwner;
    QList<Book *> small =
        buildSmallText(QStringLiteral("Alpha: 1=1,2 ; 7=2 | Beta: 1=1"), &smallOwner);
    // Declared after the small text and its owner, so the dialog is destroyed before the verses it
    // shows.
    const auto dialog = openActive(&small, {0, 1, 0});
    QVERIFY(dialog);
    pressCopy();
    // The place appears twice because buildSmallText makes "Alpha 7:2" the verse's own text, and
    // the copy adds the reference after it.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Alpha 7:2 (Alpha 7:2 ASV)"));
}

void VerseDialogCopyTest::copiesMouseSelectionAlone_data()
{
    QTest::addColumn<bool>("focusBackToBox");

    QTest::newRow("focus on the text") << false;
    QTest::newRow("focus moved to a box") << true;
}

void VerseDialogCopyTest::copiesMouseSelectionAlone()
{
    QFETCH(bool, focusBackToBox);

    const auto dialog = openActive(&books, {42, 2, 15});
    QVERIFY(dialog);
    const VerseDialogView view(dialog.get());
    QLabel *label = view.verseText;
    const QString whole = label->text();

    // Drag across the left half of the label's middle, where the wrapped lines sit.
    const QPoint from(1, label->height() / 2);
    // Ending at half the width on the same height keeps the selection within part of one line, so
    // it stays shorter than the verse.
    const QPoint to(label->width() / 2, label->height() / 2);
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, from);
    // A move has no button of its own, hence NoButton, but it must report the left one as held.
    // Otherwise it is mere hovering and selects nothing.
    QMouseEvent move(QEvent::MouseMove, to, label->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(label, &move);
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, to);

    const QString selected = label->selectedText();
    // These checks make sure that the drag caught a real part of the verse. With nothing or
    // everything selected, the comparison after the key press could not tell a partial copy from a
    // whole one.
    QVERIFY(!selected.isEmpty());
    QVERIFY(selected.size() < whole.size());
    QVERIFY(whole.contains(selected));
    QCOMPARE(QApplication::focusWidget(), label); // a click on the text takes the focus
    const QString reference = QStringLiteral(" (John 3:16 ASV)");

    // As in any label, the selection goes when the focus leaves, and then the verse is copied.
    if (focusBackToBox) {
        view.bookBox->setFocus();
        QVERIFY(!label->hasSelectedText());
    }
    pressCopy();
    // With the focus on the label its selection is copied bare, without a reference; from the box
    // the whole verse goes out with one.
    QCOMPARE(QGuiApplication::clipboard()->text(), focusBackToBox ? whole + reference : selected);

    // "Copy verse" still takes the whole verse with its reference.
    chooseFromContextMenu(label, kCopyVerse);
    // In the row that keeps the focus on the text, the clipboard held only the selection until
    // now, so the full line can come only from the menu entry.
    QCOMPARE(QGuiApplication::clipboard()->text(), whole + reference);
}

void VerseDialogCopyTest::steppingDropsTheSelection()
{
    const auto dialog = openActive(&books, {42, 2, 15});
    QVERIFY(dialog);
    const VerseDialogView view(dialog.get());
    // Seven characters from the start of John 3:16 are "For God", blank included.
    view.verseText->setSelection(0, 7);
    QCOMPARE(view.verseText->selectedText(), QStringLiteral("For God"));

    view.act(QStringLiteral("next"));
    QVERIFY(!view.verseText->hasSelectedText());
    pressCopy();
    // The expected line is built from the label as it now reads, while the reference is fixed at
    // 3:17, so text and reference must both have moved on by one verse.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             view.verseText->text() + QStringLiteral(" (John 3:17 ASV)"));
}

QTEST_MAIN(VerseDialogCopyTest)
#include "VerseDialogCopyTest.moc"
