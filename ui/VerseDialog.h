// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QList>

class Book;

namespace Ui {
class VerseDialog;
}

// The reading window: one verse at a time, chosen by book, chapter and verse, or stepped through
// the whole text with the arrow buttons, which cross chapter and book boundaries and wrap round at
// both ends. Alt+Left/Page Up and Alt+Right/Page Down stand for the arrows, except that Page Up
// and Page Down scroll the verse while its scroll area has the focus and move a box's entry while
// the box has it. Ctrl+C and the verse text's menu copy the verse with its reference. It reads the
// book list in place and changes nothing in it; it deletes itself when closed.
class VerseDialog : public QDialog
{
    Q_OBJECT

public:
    // The position counts from 0 in the book list, in the book's chapters and in the chapter's
    // verses. A missing or empty list, or a position outside it, gives a dialog with nothing to
    // show whose boxes and arrows do nothing.
    VerseDialog(QList<Book *> *bookList, int book, int chapter, int verse);
    ~VerseDialog() override;

private slots:
    void fillChapters(int p_Book);
    void fillVerses(int p_Chapter);
    void showVerse(int p_Verse);
    void goNext();
    void goPrev();

private:
    // Makes entry `index` of the book box current and refills for it even when it already is,
    // which is the case when a one-book text wraps round.
    void selectBook(int index);

    // The shortcuts and the verse text's menu; plain member functions, so the slots stay the
    // dialog's five.
    void addKeys();
    // The part of the verse selected with the mouse, or else the whole verse with its reference.
    void copySelectionOrVerse();
    void copyVerse();

    Ui::VerseDialog *ui;
    // Null when there is nothing to read; the slots then do nothing.
    QList<Book *> *books;
    int startBook;
    int startChapter;
    int startVerse;
    // Set while a box is rebuilt, so that the index signals of its clear and first append are
    // not taken for the user's choice.
    bool refilling;
    // Set by a backward step across a boundary: the refills it causes select their last entry.
    bool selectLast;
};
