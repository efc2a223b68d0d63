#include "ScriptureFixture.h"

#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/Verse.h"

#include <utility>

QList<Book *> buildScripture(const QList<QList<int>> &shape, QObject *owner)
{
    QList<Book *> books;
    for (int b = 0; b < shape.size(); ++b) {
        auto *book = new Book(QStringLiteral("Book %1").arg(b), owner);
        for (int c = 0; c < shape.at(b).size(); ++c) {
            auto *chapter = new Chapter(QString::number(c + 1), book);
            for (int v = 0; v < shape.at(b).at(c); ++v)
                chapter->verses.append(new Verse(QString::number(v + 1),
                                                 QStringLiteral("%1.%2.%3").arg(b).arg(c).arg(v),
                                                 chapter));
            book->chapters.append(chapter);
        }
        books.append(book);
    }
    return books;
}

QString entryText(const VersePosition &p, const QString &date)
{
    return QStringLiteral("%1,%2,%3,%4").arg(p.book).arg(p.chapter).arg(p.verse).arg(date);
}

DrawSequence::DrawSequence(QList<int> draws)
    : m_draws(std::move(draws))
{
}

RandomSource DrawSequence::source()
{
    return [this] {
        const int draw = m_used < m_draws.size() ? m_draws.at(m_used) : 0;
        ++m_used;
        return draw;
    };
}
