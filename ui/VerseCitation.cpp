// SPDX-License-Identifier: MIT
#include "ui/VerseCitation.h"

namespace {

// The embedded text is the American Standard Version.
const QString kEdition = QStringLiteral("ASV");

} // namespace

QString verseReference(const QString &book, const QString &chapter, const QString &verse)
{
    // One arg() call fills all three markers in a single pass, so a "%2" inside a book's name
    // stays literal.
    return QStringLiteral("%1 %2:%3")
        .arg(book.simplified(), chapter.simplified(), verse.simplified());
}

VerseCitation verseCitation(const QString &book, const QString &chapter, const QString &verse,
                            const QString &text)
{
    const QString source =
        QStringLiteral("%1 %2").arg(verseReference(book, chapter, verse), kEdition);
    const QString words = text.simplified();

    VerseCitation citation;
    citation.plainText = QStringLiteral("(%1)").arg(source);
    citation.html = QStringLiteral("(%1)").arg(source.toHtmlEscaped());
    // Text that is empty or only blanks leaves "(John 3:16 ASV)" alone, without a leading space.
    if (!words.isEmpty()) {
        citation.plainText.prepend(words + QLatin1Char(' '));
        citation.html.prepend(words.toHtmlEscaped() + QLatin1Char(' '));
    }
    // The tags go on last: the prepended words then fall inside the paragraph, and the escaping
    // above cannot touch the markup.
    citation.html = QStringLiteral("<meta charset=\"utf-8\"><p>%1</p>").arg(citation.html);
    return citation;
}
