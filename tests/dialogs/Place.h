// SPDX-License-Identifier: MIT
#pragma once

#include "support/VerseDialogView.h"

#include "daily/VersePosition.h"
#include "ui/VerseDialog.h"

#include <QMetaType>
#include <QtTest>

#include <memory>

// Three books: a chapter with a single verse numbered "2", a book with a single chapter, and
// a last book with more than one chapter.
inline const QString kThreeBooks =
    QStringLiteral("Alpha: 1=1,2,3; 2=2; 3=1,2 | Beta: 1=1,2 | Gamma: 1=1,2; 2=1,2,3");

// Where the reading dialog stands: the current entries of its three boxes.
using Place = VersePosition;
Q_DECLARE_METATYPE(Place)

inline QString describe(const Place &p)
{
    return QStringLiteral("(%1, %2, %3)").arg(p.book).arg(p.chapter).arg(p.verse);
}

inline char *toString(const Place &p)
{
    return QTest::toString(describe(p));
}

inline Place placeOf(const VerseDialogView &view)
{
    return {view.bookBox->currentIndex(), view.chapterBox->currentIndex(),
            view.verseBox->currentIndex()};
}

// The reading dialog on `books`, opened at `p`.
inline std::unique_ptr<VerseDialog> dialogAt(QList<Book *> *books, Place p)
{
    return std::make_unique<VerseDialog>(books, p.book, p.chapter, p.verse);
}

inline QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}
