#pragma once

#include "daily/DailyChoice.h"

#include <QList>

class Book;
class QObject;

// A small text of the given shape: one list per book, holding the verse count of each of its
// chapters. {{2, 3}, {}} is a book of two chapters (2 and 3 verses) and a book without chapters.
// Every object is a child of owner.
QList<Book *> buildScripture(const QList<QList<int>> &shape, QObject *owner);

// A log entry as the program writes it, without its separator.
QString entryText(const VersePosition &p, const QString &date);

// Hands out the given draws in order and counts them; past the end it draws 0 and notes the
// overrun, so a test sees a draw it did not expect.
class DrawSequence
{
public:
    explicit DrawSequence(QList<int> draws);

    RandomSource source();
    int used() const { return m_used; }
    bool overran() const { return m_used > m_draws.size(); }

private:
    QList<int> m_draws;
    int m_used = 0;
};
