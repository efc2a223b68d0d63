// SPDX-License-Identifier: MIT
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>

class QWidget;
class VerseDialog;

// The reading dialog's widgets, found by their object names as a user of the form sees them.
struct VerseDialogView
{
    explicit VerseDialogView(QWidget *dialog);

    bool isComplete() const;

    // One user action: "next", "prev", or "book N" / "chapter N" / "verse N" to choose entry N.
    void act(const QString &action) const;

    QComboBox *bookBox;
    QComboBox *chapterBox;
    QComboBox *verseBox;
    QLabel *verseText;
    QPushButton *nextButton;
    QPushButton *prevButton;
    QPushButton *closeButton;
};

// The reading dialogs open now, among the application's top-level widgets.
QList<QPointer<VerseDialog>> openReadingDialogs();
