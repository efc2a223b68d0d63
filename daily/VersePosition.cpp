#include "daily/VersePosition.h"

#include "scripture/Book.h"
#include "scripture/Chapter.h"

bool containsPosition(const QList<Book *> &books, const VersePosition &p)
{
    if (p.book < 0 || p.book >= books.size())
        return false;
    const QList<Chapter *> &chapters = books.at(p.book)->chapters;
    if (p.chapter < 0 || p.chapter >= chapters.size())
        return false;
    return p.verse >= 0 && p.verse < chapters.at(p.chapter)->verses.size();
}
