// SPDX-License-Identifier: MIT
#pragma once

#include "daily/DailyChoice.h"
#include "support/SmallText.h"

#include <QList>

// A log entry as the program writes it, without its separator.
QString entryText(const VersePosition &p, const QString &date);

// Hands out the given draws in order and counts them; past the end it draws 0 and still counts,
// so a test that compares used() with the draws it gave sees a draw it did not expect.
class DrawSequence
{
public:
    explicit DrawSequence(QList<int> draws);

    RandomSource source();
    int used() const { return m_used; }

private:
    QList<int> m_draws;
    int m_used = 0;
};
