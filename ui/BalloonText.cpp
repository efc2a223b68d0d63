#include "ui/BalloonText.h"

QString shortenForBalloon(const QString &text)
{
    if (text.size() < 130)
        return text;
    return text.left(text.indexOf(QLatin1Char(' '), 128)) + QStringLiteral("...");
}

int balloonMilliseconds(double seconds)
{
    return static_cast<int>(seconds * 1000.0);
}

QString escapedForMarkup(const QString &text)
{
    QString escaped;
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
