// SPDX-License-Identifier: MIT
#include "DocumentLines.h"

#include <QStringList>

namespace textcheck {

namespace {

// Compared byte for byte with a whole line, so a declaration that differs in quotes, spacing or an
// added encoding does not count as one.
const QByteArray kDeclaration = QByteArrayLiteral("<?xml version=\"1.0\"?>");

// Only ASCII letters count, whatever the locale, so a name ends at the first digit, hyphen, colon
// or other byte.
bool isNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Returns false so that a caller can store the reason and leave in one statement. The error
// pointer is written without a test and must not be null.
bool fail(QString *error, const QString &why)
{
    *error = why;
    return false;
}

// The rule for one nesting depth: the element that must stand there, its exact attribute names in
// order, and the form of its tag.
struct Level
{
    const char *element;
    QList<QByteArray> attributes;
    TagLine::Kind kind;
};

// What each depth of nesting holds.
const Level kLevels[] = {
    {"BIBLE", {"NAME"}, TagLine::Start},
    {"BOOK", {"NAME"}, TagLine::Start},
    {"CHAPTER", {"NUMBER"}, TagLine::Start},
    {"VERSE", {"NUMBER", "TEXT"}, TagLine::Empty},
};
// The index into kLevels is the number of open elements. A new level also needs its own case in
// the switch of readDocument, which stores the values by depth.
const int kDepth = int(sizeof kLevels / sizeof kLevels[0]);

// Keeps document order and repeats, so one list comparison finds a missing, extra, swapped or
// doubled attribute.
QList<QByteArray> attributeNames(const TagLine &tag)
{
    QList<QByteArray> names;
    for (const auto &attribute : tag.attributes)
        names << attribute.first;
    return names;
}

} // namespace

// Scans once from left to right and stops at the first departure, leaving in tag what was read so
// far. For a line of four blanks and <BOOK NAME="Jude"> it gives indent 4, name BOOK, the pair
// NAME and Jude, and kind Start.
bool parseTagLine(const QByteArray &line, TagLine *tag, QString *error)
{
    *tag = TagLine();
    int at = 0;
    while (at < line.size() && line.at(at) == ' ')
        ++at;
    tag->indent = at;
    const QByteArray rest = line.mid(at);
    // A declaration in another form falls through to the tag scan, where the '?' is no name
    // character and the line fails as a tag without a name.
    if (rest == kDeclaration) {
        tag->kind = TagLine::Declaration;
        return true;
    }
    if (!rest.startsWith('<'))
        return fail(error, QStringLiteral("no tag at the start"));
    int i = 1;
    const bool closing = rest.size() > 1 && rest.at(1) == '/';
    if (closing)
        ++i;
    const int nameStart = i;
    while (i < rest.size() && isNameChar(rest.at(i)))
        ++i;
    tag->name = rest.mid(nameStart, i - nameStart);
    if (tag->name.isEmpty())
        return fail(error, QStringLiteral("tag without a name"));
    if (closing) {
        // Comparing all that remains, not just the next byte, refuses a trailing blank, a carriage
        // return or a second tag.
        if (rest.mid(i) != ">")
            return fail(error, QStringLiteral("end tag not closed by '>' at the end of the line"));
        tag->kind = TagLine::End;
        return true;
    }
    // Each turn either ends the line or takes one blank and one attribute. When the line runs out
    // early, the tail is empty and fails the test for a blank.
    for (;;) {
        const QByteArray tail = rest.mid(i);
        if (tail == ">") {
            tag->kind = TagLine::Start;
            return true;
        }
        if (tail == "/>") {
            tag->kind = TagLine::Empty;
            return true;
        }
        if (!tail.startsWith(' '))
            return fail(error,
                        QStringLiteral("expected one blank, '>' or '/>' at column %1").arg(at + i));
        ++i;
        const int attributeStart = i;
        while (i < rest.size() && isNameChar(rest.at(i)))
            ++i;
        const QByteArray name = rest.mid(attributeStart, i - attributeStart);
        // With two blanks, or a blank before "/>", the name is empty here because the loop has
        // taken just one blank. Single quotes fail on the second half of the test.
        if (name.isEmpty() || rest.mid(i, 2) != "=\"")
            return fail(
                error, QStringLiteral("malformed attribute at column %1").arg(at + attributeStart));
        i += 2;
        const int end = rest.indexOf('"', i);
        if (end < 0)
            return fail(
                error,
                QStringLiteral("attribute %1 has no closing quote").arg(QString::fromLatin1(name)));
        const QByteArray value = rest.mid(i, end - i);
        // Values are kept as raw bytes and no entity is decoded, so an '&' is refused rather than
        // passed on unread. An empty value is accepted.
        if (value.contains('<') || value.contains('&'))
            return fail(
                error,
                QStringLiteral("attribute %1 holds '<' or '&'").arg(QString::fromLatin1(name)));
        tag->attributes.append({name, value});
        i = end + 1;
    }
}

// Fills document while it checks, so after a failure it holds the part read before the bad line.
// On success error is left untouched.
bool readDocument(const QByteArray &bytes, DocumentRecord *document, QString *error)
{
    *document = DocumentRecord();
    if (!bytes.endsWith('\n'))
        return fail(error, QStringLiteral("the last line has no line feed"));
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // empty piece after the final line feed

    // Its size is the depth of the next start tag: with BIBLE and BOOK open it is 2, and
    // kLevels[2] asks for CHAPTER.
    QList<QByteArray> open; // element names from the document element down
    bool closedDocument = false;
    for (int n = 0; n < lines.size(); ++n) {
        const QByteArray &line = lines.at(n);
        const auto lineFail = [&](const QString &why) {
            return fail(error, QStringLiteral("line %1: %2").arg(n + 1).arg(why));
        };
        TagLine tag;
        QString why;
        if (!parseTagLine(line, &tag, &why))
            return lineFail(why);
        if (n == 0) {
            if (tag.kind != TagLine::Declaration || tag.indent != 0)
                return lineFail(QStringLiteral("the document does not begin with the declaration"));
            continue;
        }
        if (tag.kind == TagLine::Declaration)
            return lineFail(QStringLiteral("a second declaration"));
        // Must come before the depth is used: with nothing open, a further tag would look like one
        // at the top level.
        if (closedDocument)
            return lineFail(QStringLiteral("content after the document element"));

        if (tag.kind == TagLine::End) {
            if (open.isEmpty() || open.last() != tag.name)
                return lineFail(QStringLiteral("end tag %1 does not close the open element")
                                    .arg(QString::fromLatin1(tag.name)));
            // Removed before the indent is checked, since an end tag lines up with its start tag:
            // </CHAPTER> leaves two elements open and so needs 4 * 2 = 8 blanks.
            open.removeLast();
            if (tag.indent != 4 * open.size())
                return lineFail(
                    QStringLiteral("indented by %1, not %2").arg(tag.indent).arg(4 * open.size()));
            closedDocument = open.isEmpty();
            continue;
        }

        const int depth = open.size();
        if (depth >= kDepth)
            return lineFail(QStringLiteral("nested too deep"));
        const Level &level = kLevels[depth];
        if (tag.indent != 4 * depth)
            return lineFail(
                QStringLiteral("indented by %1, not %2").arg(tag.indent).arg(4 * depth));
        if (tag.name != level.element)
            return lineFail(QStringLiteral("%1 where %2 belongs")
                                .arg(QString::fromLatin1(tag.name), QLatin1String(level.element)));
        if (tag.kind != level.kind)
            return lineFail(QStringLiteral("%1 written as the wrong kind of tag")
                                .arg(QString::fromLatin1(tag.name)));
        // From here on the attributes are known to match the level, so at(0) exists for every
        // element and at(1) for a VERSE.
        if (attributeNames(tag) != level.attributes)
            return lineFail(QStringLiteral("%1 has the wrong attributes or order")
                                .arg(QString::fromLatin1(tag.name)));

        const QByteArray first = tag.attributes.at(0).second;
        switch (depth) {
        case 0:
            if (n != 1)
                return lineFail(QStringLiteral("BIBLE is not the second line"));
            document->bibleName = first;
            break;
        // last() in the cases below is the element still open, because depth 2 is reached only
        // inside a BOOK and depth 3 only inside a CHAPTER.
        case 1: document->books.append(BookRecord{first, {}}); break;
        case 2: document->books.last().chapters.append(ChapterRecord{first, {}}); break;
        case 3:
            document->books.last().chapters.last().verses.append(
                VerseRecord{first, tag.attributes.at(1).second});
            break;
        }
        if (tag.kind == TagLine::Start)
            open.append(tag.name);
    }
    // Also catches a document that consists of the declaration alone.
    if (!closedDocument)
        return fail(error, QStringLiteral("the document element is never closed"));
    return true;
}

} // namespace textcheck
