/*
 * Renders a list of books as text that tests can compare, and checks that QObject parentage agrees
 * with the lists. The functions walk books, chapters and verses in list order, share no state and
 * change nothing in the model.
 */
#include "ModelOutline.h"

#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/Verse.h"

#include <QObject>

QString outline(const QList<Book *> &books)
{
    QStringList written;
    for (const Book *book : books) {
        QString text = book->name + QLatin1Char('{');
        for (const Chapter *chapter : book->chapters) {
            QStringList verses;
            for (const Verse *verse : chapter->verses)
                verses << verse->number + QLatin1Char('=') + verse->text;
            // The separator stands between verses only, so a chapter without verses gives "1()"
            // and a book without chapters "Jude{}".
            text += chapter->number + QLatin1Char('(') + verses.join(QLatin1Char(';')) + QLatin1Char(')');
        }
        written << text + QLatin1Char('}');
    }
    return written.join(QLatin1Char(' '));
}

QStringList records(const QList<Book *> &books)
{
    QStringList lines;
    for (const Book *book : books) {
        lines << QLatin1String("B|") + book->name;
        for (const Chapter *chapter : book->chapters) {
            lines << QLatin1String("C|") + chapter->number;
            for (const Verse *verse : chapter->verses)
                lines << QLatin1String("V|") + verse->number + QLatin1Char('|') + verse->text;
        }
    }
    return lines;
}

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
                return QStringLiteral("chapter %1 of %2 has another parent").arg(chapter->number, book->name);
            for (const Verse *verse : chapter->verses) {
                ++objects;
                if (verse->parent() != chapter)
                    return QStringLiteral("verse %1 in %2 %3 has another parent")
                        .arg(verse->number, book->name, chapter->number);
            }
        }
    }
    // findChildren searches the whole subtree by default, so a book with one chapter of two verses
    // gives 4 on both sides. Since the listed parents were checked above, a difference here means
    // an object missing from the lists or listed twice.
    const int inTree = owner->findChildren<QObject *>().size();
    if (inTree != objects)
        return QStringLiteral("%1 objects below the owner, %2 in the lists").arg(inTree).arg(objects);
    return QString();
}
