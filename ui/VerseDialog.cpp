// SPDX-License-Identifier: MIT
#include "ui/VerseDialog.h"

#include "daily/VersePosition.h"
#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/Verse.h"
#include "scripture/VerseLookup.h"
#include "ui/LinkLabelTabStop.h"
#include "ui/OwnPageKeys.h"
#include "ui/ScreenFit.h"
#include "ui/VerseCitation.h"
#include "ui_versedialog.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMimeData>

#include <utility>

namespace {

// The book's name and the chapter's number of a position inside the text.
const QString &bookNameAt(const QList<Book *> &books, const VersePosition &p)
{
    return books.at(p.book)->name;
}

const QString &chapterNumberAt(const QList<Book *> &books, const VersePosition &p)
{
    return books.at(p.book)->chapters.at(p.chapter)->number;
}

} // namespace

VerseDialog::VerseDialog(QList<Book *> *bookList, int book, int chapter, int verse)
    : QDialog(nullptr)
    , ui(new Ui::VerseDialog)
    , books(bookList && verseAt(*bookList, book, chapter, verse) ? bookList : nullptr)
    , startBook(book)
    , startChapter(chapter)
    , startVerse(verse)
    , refilling(false)
    , selectLast(false)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // For screen readers each box is named by the label above it and each arrow by its
    // tooltip. Qt's AT-SPI bridge names a box by its entry instead and reaches the label
    // through the buddy the form sets.
    ui->book_box->setAccessibleName(ui->label->text());
    ui->chapter_box->setAccessibleName(ui->label_2->text());
    ui->verse_box->setAccessibleName(ui->label_3->text());
    ui->prev_button->setAccessibleName(ui->prev_button->toolTip());
    ui->next_button->setAccessibleName(ui->next_button->toolTip());
    new LinkLabelTabStop(ui->label_4);
    new ShownWhollyOnScreen(this);
    new OwnPageKeys(ui->scrollArea);
    new OwnPageKeys(ui->book_box);
    new OwnPageKeys(ui->chapter_box);
    new OwnPageKeys(ui->verse_box);
    addKeys();

    // Nothing is connected yet, so none of these index changes runs a slot; the slots are called
    // directly instead. fillChapters ends by filling the verses of the box's current book, entry
    // 0, which the steps after it replace.
    if (books) {
        for (const Book *b : std::as_const(*books))
            ui->book_box->addItem(b->name);
    }
    fillChapters(startBook);
    ui->book_box->setCurrentIndex(startBook);
    fillVerses(startChapter);
    ui->chapter_box->setCurrentIndex(startChapter);
    ui->verse_box->setCurrentIndex(startVerse);
    showVerse(startVerse);

    connect(ui->book_box, SIGNAL(currentIndexChanged(int)), this, SLOT(fillChapters(int)));
    connect(ui->chapter_box, SIGNAL(currentIndexChanged(int)), this, SLOT(fillVerses(int)));
    connect(ui->verse_box, SIGNAL(currentIndexChanged(int)), this, SLOT(showVerse(int)));
    connect(ui->next_button, SIGNAL(clicked()), this, SLOT(goNext()));
    connect(ui->prev_button, SIGNAL(clicked()), this, SLOT(goPrev()));
    connect(ui->pushButton, SIGNAL(clicked()), this, SLOT(close()));
}

VerseDialog::~VerseDialog()
{
    delete ui;
}

void VerseDialog::fillChapters(int p_Book)
{
    if (!books || refilling)
        return;

    refilling = true;
    ui->verse_box->clear();
    ui->chapter_box->clear();
    if (const Book *b = books->value(p_Book)) {
        for (const Chapter *c : b->chapters)
            ui->chapter_box->addItem(c->number);
    }
    refilling = false;

    if (!selectLast) {
        fillVerses(0);
        return;
    }
    const int last = ui->chapter_box->count() - 1;
    if (ui->chapter_box->currentIndex() == last)
        fillVerses(last);
    else
        ui->chapter_box->setCurrentIndex(last);
}

void VerseDialog::fillVerses(int p_Chapter)
{
    if (!books || refilling)
        return;

    refilling = true;
    ui->verse_box->clear();
    if (const Chapter *c = chapterAt(*books, ui->book_box->currentIndex(), p_Chapter)) {
        for (const Verse *v : c->verses)
            ui->verse_box->addItem(v->number);
    }
    refilling = false;

    if (!selectLast) {
        showVerse(0);
    } else {
        const int last = ui->verse_box->count() - 1;
        if (ui->verse_box->currentIndex() == last)
            showVerse(last);
        else
            ui->verse_box->setCurrentIndex(last);
    }
    selectLast = false;
}

void VerseDialog::showVerse(int p_Verse)
{
    if (!books || refilling)
        return;

    const VersePosition position{ui->book_box->currentIndex(), ui->chapter_box->currentIndex(),
                                 p_Verse};
    const Verse *v = verseAt(*books, position.book, position.chapter, position.verse);
    // The label would keep an old selection's range over the new text; clearing it only when
    // there is one spares laying out every verse stepped through.
    const bool hadSelection = ui->verse_text->hasSelectedText();
    ui->verse_text->setText(v ? v->text : QString());
    if (hadSelection)
        ui->verse_text->setSelection(0, 0);
    // The accessible name replaces the text as what a screen reader reads first, so the text
    // goes to the description.
    ui->verse_text->setAccessibleName(v ? verseReference(bookNameAt(*books, position),
                                                         chapterNumberAt(*books, position),
                                                         v->number)
                                        : QString());
    ui->verse_text->setAccessibleDescription(v ? v->text : QString());
}

void VerseDialog::goNext()
{
    if (!books)
        return;

    const int verse = ui->verse_box->currentIndex();
    const int chapter = ui->chapter_box->currentIndex();
    const int book = ui->book_box->currentIndex();
    if (verse != ui->verse_box->count() - 1)
        ui->verse_box->setCurrentIndex(verse + 1);
    else if (chapter != ui->chapter_box->count() - 1)
        ui->chapter_box->setCurrentIndex(chapter + 1);
    else if (book != ui->book_box->count() - 1)
        ui->book_box->setCurrentIndex(book + 1);
    else
        selectBook(0);
}

void VerseDialog::goPrev()
{
    if (!books)
        return;

    // An empty box (index -1, a chapter or book without entries) counts as standing at its
    // start, so stepping back never sticks on it.
    const int verse = ui->verse_box->currentIndex();
    const int chapter = ui->chapter_box->currentIndex();
    const int book = ui->book_box->currentIndex();
    if (verse > 0) {
        ui->verse_box->setCurrentIndex(verse - 1);
        return;
    }
    selectLast = true;
    if (chapter > 0)
        ui->chapter_box->setCurrentIndex(chapter - 1);
    else if (book > 0)
        ui->book_box->setCurrentIndex(book - 1);
    else
        selectBook(ui->book_box->count() - 1);
}

void VerseDialog::selectBook(int index)
{
    if (ui->book_box->currentIndex() == index)
        fillChapters(index);
    else
        ui->book_box->setCurrentIndex(index);
}

void VerseDialog::addKeys()
{
    // Window-wide, so they work from every box and button; the boxes keep Up, Down, Page Up,
    // Page Down and typing, and the verse's scroll area keeps Page Up and Page Down.
    auto *back = new QAction(this);
    back->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_PageUp)});
    connect(back, &QAction::triggered, ui->prev_button, &QPushButton::click);
    addAction(back);

    auto *forward = new QAction(this);
    forward->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Right), QKeySequence(Qt::Key_PageDown)});
    connect(forward, &QAction::triggered, ui->next_button, &QPushButton::click);
    addAction(forward);

    auto *copy = new QAction(tr("Copy"), this);
    copy->setShortcuts(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, &VerseDialog::copySelectionOrVerse);
    addAction(copy);

    auto *copyWhole = new QAction(tr("Copy verse"), this);
    connect(copyWhole, &QAction::triggered, this, &VerseDialog::copyVerse);

    ui->verse_text->setContextMenuPolicy(Qt::ActionsContextMenu);
    ui->verse_text->addAction(copyWhole);
    ui->verse_text->addAction(copy);
}

void VerseDialog::copySelectionOrVerse()
{
    if (ui->verse_text->hasSelectedText())
        QGuiApplication::clipboard()->setText(ui->verse_text->selectedText());
    else
        copyVerse();
}

void VerseDialog::copyVerse()
{
    if (!books)
        return;
    const VersePosition position{ui->book_box->currentIndex(), ui->chapter_box->currentIndex(),
                                 ui->verse_box->currentIndex()};
    const Verse *v = verseAt(*books, position.book, position.chapter, position.verse);
    if (!v)
        return;
    const VerseCitation citation = verseCitation(
        bookNameAt(*books, position), chapterNumberAt(*books, position), v->number, v->text);
    auto *data = new QMimeData;
    data->setText(citation.plainText);
    data->setHtml(citation.html);
    QGuiApplication::clipboard()->setMimeData(data);
}
