/*
 * Turns an outline string into a tree of books, chapters and verses, and reads the numbers back
 * out of such a tree. buildSmallText splits at the outermost separator first and passes each
 * object its container as parent. It takes the verse texts from verseText, so a test can work out
 * an expected text without a tree. The two number lists take positions from 0, not the numbers
 * themselves.
 */
#include "SmallText.h"

#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/Verse.h"

QList<Book *> buildSmallText(const QString &outline, QObject *parent)
{
    QList<Book *> books;
    for (const QString &bookPart : outline.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString name = bookPart.section(QLatin1Char(':'), 0, 0).trimmed();
        auto *book = new Book(name, parent);
        books.append(book);
        const QString chapters = bookPart.section(QLatin1Char(':'), 1);
        for (const QString &chapterPart : chapters.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // In "Beta: | Gamma: 1=1" a lone blank follows the first colon. SkipEmptyParts keeps
            // it, and it would become a chapter without a number.
            if (chapterPart.trimmed().isEmpty())
                continue;
            const QString number = chapterPart.section(QLatin1Char('='), 0, 0).trimmed();
            auto *chapter = new Chapter(number, book);
            book->chapters.append(chapter);
            const QString verses = chapterPart.section(QLatin1Char('='), 1);
            for (const QString &verse : verses.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString verseNumber = verse.trimmed();
                chapter->verses.append(
                    new Verse(verseNumber, verseText(name, number, verseNumber), chapter));
            }
        }
    }
    return books;
}

QString verseText(const QString &book, const QString &chapter, const QString &verse)
{
    return QStringLiteral("%1 %2:%3").arg(book, chapter, verse);
}

QStringList chapterNumbers(const QList<Book *> &books, int book)
{
    QStringList numbers;
    if (const Book *b = books.value(book)) {
        for (const Chapter *c : b->chapters)
            numbers << c->number;
    }
    return numbers;
}

QStringList verseNumbers(const QList<Book *> &books, int book, int chapter)
{
    QStringList numbers;
    const Book *b = books.value(book);
    // QList::value gives a null pointer for a position outside the list, so a bad book or chapter
    // ends in an empty list.
    if (const Chapter *c = b ? b->chapters.value(chapter) : nullptr) {
        for (const Verse *v : c->verses)
            numbers << v->number;
    }
    return numbers;
}
