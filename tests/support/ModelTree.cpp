// SPDX-License-Identifier: MIT
#include "support/ModelTree.h"

#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/Verse.h"

#include <QObject>

// Checks ownership in a loaded model by walking its lists from books down to verses, comparing
// each object's parent with the holder of its list and counting along the way. That count must
// then equal the number of objects below the owner.
QString treeMismatch(const QObject *owner, const QList<Book *> &books)
{
    int objects = 0;
    for (const Book *book : books) {
        ++objects;
        if (book->parent() != owner)
            return QStringLiteral("book %1 has another parent").arg(book->name);
        for (const Chapter *chapter : book->chapters) {
            ++objects;
            if (chapter->parent() != book)
                return QStringLiteral("chapter %1 of %2 has another parent")
                    .arg(chapter->number, book->name);
            for (const Verse *verse : chapter->verses) {
                ++objects;
                if (verse->parent() != chapter)
                    return QStringLiteral("verse %1 in %2 %3 has another parent")
                        .arg(verse->number, book->name, chapter->number);
            }
        }
    }
    // The search is recursive and leaves out the owner itself. An object missing from the lists
    // raises this number, one listed twice raises the other.
    const int inTree = owner->findChildren<QObject *>().size();
    if (inTree != objects)
        return QStringLiteral("%1 objects below the owner, %2 in the lists")
            .arg(inTree)
            .arg(objects);
    return QString();
}
