// SPDX-License-Identifier: MIT
#include "ScriptureFixture.h"

#include <utility>

// Supplies tests with log entry text and a scripted random source.
QString entryText(const VersePosition &p, const QString &date)
{
    return QStringLiteral("%1,%2,%3,%4").arg(p.book).arg(p.chapter).arg(p.verse).arg(date);
}

DrawSequence::DrawSequence(QList<int> draws)
    : m_draws(std::move(draws))
{}

// The returned source captures this, so the sequence must outlive it.
RandomSource DrawSequence::source()
{
    return [this] {
        const int draw = m_used < m_draws.size() ? m_draws.at(m_used) : 0;
        ++m_used;
        return draw;
    };
}
