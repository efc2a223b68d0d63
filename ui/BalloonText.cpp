// SPDX-License-Identifier: MIT
#include "ui/BalloonText.h"

namespace {

// A verse of this many characters or more is shortened,
constexpr int kShortenFromLength = 130;
// at the first blank from this index on.
constexpr int kCutSearchFrom = 128;

} // namespace

QString shortenForBalloon(const QString &text)
{
    if (text.size() < kShortenFromLength)
        return text;
    return text.left(text.indexOf(QLatin1Char(' '), kCutSearchFrom)) + QStringLiteral("...");
}

int balloonMilliseconds(double seconds)
{
    return static_cast<int>(seconds * 1000.0);
}
