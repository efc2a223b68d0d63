// SPDX-License-Identifier: MIT
#pragma once

#include <QPainterPath>
#include <QString>

// A small stroke alphabet of our own, so the logo never depends on the fonts of the machine that
// draws it. Each letter is a centre line to be stroked with round ends.
struct LetterMetrics
{
    qreal baseline = 33;
    qreal xHeight = 21; // above the baseline, outer edge of the strokes
    qreal capHeight = 29;
    qreal stroke = 5;
    qreal spacing = 5.5; // between the outer edges of neighbouring letters
};

// The centre lines of the word, its first letter's left edge at x = 0, and the dots of any "i"
// as filled shapes. Only the letters of "Quillmere" are known; others are skipped.
struct Lettering
{
    QPainterPath strokes;
    QPainterPath dots;
    qreal width = 0;
};

Lettering lettering(const QString &word, const LetterMetrics &metrics);
