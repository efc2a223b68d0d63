// SPDX-License-Identifier: MIT
#include "platform/NotificationMarkup.h"

// Builds the escaped copy in one pass over the input, so the ampersand that begins each written
// entity is not escaped a second time.
QString escapedForMarkup(const QString &text)
{
    QString escaped;
    // Room for the unescaped length; escapes may grow the string past it.
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            escaped += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            escaped += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            escaped += QStringLiteral("&gt;");
        else
            escaped += c;
    }
    return escaped;
}
