/*
 * Turns each BOOK, CHAPTER or VERSE start tag that one regular expression finds into a record and
 * an offset. Both are appended in the same step, so the two lists share their indexes and follow
 * document order.
 */
#include "DocumentTags.h"

#include <QRegularExpression>
#include <QString>

namespace {

QString attribute(const QString &attributes, const QString &name)
{
    // The name must follow whitespace or the start, so it cannot match the tail of a longer name.
    // A missing attribute gives an empty string.
    const QRegularExpression pattern(QStringLiteral("(?:^|\\s)%1=\"([^\"]*)\"").arg(name));
    return pattern.match(attributes).captured(1);
}

} // namespace

DocumentTags scanTags(const QByteArray &document)
{
    const QString text = QString::fromUtf8(document);
    const QRegularExpression startTag(QStringLiteral("<(BOOK|CHAPTER|VERSE)(\\s[^>]*)?>"));
    DocumentTags tags;
    auto match = startTag.globalMatch(text);
    while (match.hasNext()) {
        const QRegularExpressionMatch tag = match.next();
        const QString kind = tag.captured(1);
        const QString attributes = tag.captured(2);
        if (kind == QLatin1String("BOOK"))
            tags.records << QLatin1String("B|") + attribute(attributes, QStringLiteral("NAME"));
        else if (kind == QLatin1String("CHAPTER"))
            tags.records << QLatin1String("C|") + attribute(attributes, QStringLiteral("NUMBER"));
        else
            tags.records << QLatin1String("V|") + attribute(attributes, QStringLiteral("NUMBER"))
                                + QLatin1Char('|') + attribute(attributes, QStringLiteral("TEXT"));
        // capturedEnd() is one past the '>'. Offsets count UTF-16 units of the decoded text, not
        // bytes.
        tags.tagEnds << tag.capturedEnd() - 1;
    }
    return tags;
}
