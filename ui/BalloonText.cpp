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
