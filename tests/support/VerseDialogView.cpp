// SPDX-License-Identifier: MIT
#include "support/VerseDialogView.h"

#include "ui/VerseDialog.h"

#include <QApplication>

#include <QStringList>
#include <QWidget>

// findChild searches the whole tree below the dialog and gives null when no widget has both the
// name and the type, so check isComplete before calling act. The dialog itself must not be null,
// and the pointers last only as long as its widgets.
VerseDialogView::VerseDialogView(QWidget *dialog)
    : bookBox(dialog->findChild<QComboBox *>(QStringLiteral("book_box")))
    , chapterBox(dialog->findChild<QComboBox *>(QStringLiteral("chapter_box")))
    , verseBox(dialog->findChild<QComboBox *>(QStringLiteral("verse_box")))
    , verseText(dialog->findChild<QLabel *>(QStringLiteral("verse_text")))
    , nextButton(dialog->findChild<QPushButton *>(QStringLiteral("next_button")))
    , prevButton(dialog->findChild<QPushButton *>(QStringLiteral("prev_button")))
    , closeButton(dialog->findChild<QPushButton *>(QStringLiteral("pushButton")))
{}

bool VerseDialogView::isComplete() const
{
    return bookBox && chapterBox && verseBox && verseText && nextButton && prevButton
        && closeButton;
}

void VerseDialogView::act(const QString &action) const
{
    const QStringList words = action.split(QLatin1Char(' '));
    const QString &verb = words.at(0);
    // A missing or unreadable number becomes 0, so "book" alone chooses the first entry; "next"
    // and "prev" ignore the value.
    const int entry = words.value(1).toInt();
    if (verb == QLatin1String("next"))
        nextButton->click();
    else if (verb == QLatin1String("prev"))
        prevButton->click();
    else if (verb == QLatin1String("book"))
        bookBox->setCurrentIndex(entry);
    else if (verb == QLatin1String("chapter"))
        chapterBox->setCurrentIndex(entry);
    else if (verb == QLatin1String("verse"))
        verseBox->setCurrentIndex(entry);
    else
        qFatal("unknown dialog action %s", qPrintable(action));
}

// Visibility is not looked at, so a hidden dialog that still exists is listed. Each QPointer turns
// null once its dialog is deleted, which lets a caller hold the list across a close.
QList<QPointer<VerseDialog>> openReadingDialogs()
{
    QList<QPointer<VerseDialog>> dialogs;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<VerseDialog *>(widget))
            dialogs << dialog;
    }
    return dialogs;
}
