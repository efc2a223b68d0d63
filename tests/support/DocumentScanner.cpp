// SPDX-License-Identifier: MIT
#include "support/DocumentScanner.h"

#include <QStringView>

#include <cstring>
#include <utility>

namespace {

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
        || c == QLatin1Char('\r');
}

bool isNameStart(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}

bool isNameChar(QChar c)
{
    const ushort u = c.unicode();
    return isNameStart(c) || (u >= '0' && u <= '9') || u == '.' || u == '-';
}

// Qt's reader reads a name up to the next of these characters. It does not check the name of
// an attribute, so that "N@ME" or a name holding a control character passes there. A NUL ends
// everything: the loader's decoding stops at the first one, so the reader meets the end there.
bool endsName(QChar c)
{
    const ushort u = c.unicode();
    return isSpace(c) || u == 0 || (u < 0x80 && std::strchr("&#'\"<>[]=%/;?!^|,()+*", char(u)));
}

// Characters this scanner does not judge where a name or markup may stand: those that Qt's
// reader takes into a name and XML does not (everything beyond ASCII, the colon, which brings in
// namespaces, the control characters and some punctuation), and "^", which ends a name but may
// begin an attribute's.
bool isOutsideSubset(QChar c)
{
    return (!isNameChar(c) && !endsName(c)) || c == QLatin1Char('^');
}

enum class CharKind { Allowed, Forbidden, Unjudged };

// XML 1.0 allows tab, line feed, carriage return and everything from U+0020 but the surrogates,
// U+FFFE and U+FFFF. Surrogates come in pairs from the UTF-8 decoder, which this scanner does
// not follow, so they and the two non-characters are left unjudged.
CharKind kindOf(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x20)
        return isSpace(c) ? CharKind::Allowed : CharKind::Forbidden;
    if (c.isSurrogate() || u == 0xfffe || u == 0xffff)
        return CharKind::Unjudged;
    return CharKind::Allowed;
}

class Scanner
{
public:
    Scanner(const QString &text, const QVector<QString> &wanted)
        : m_text(text)
        , m_wanted(wanted)
    {}

    DocumentScan run()
    {
        if (prolog() && element() && epilog())
            m_scan.end = ScanEnd::Complete;
        m_scan.stoppedAt = m_pos;
        return m_scan;
    }

private:
    // Every step returns true to go on; false once the scan has stopped, with the reason set.
    bool malformed()
    {
        m_scan.end = ScanEnd::Malformed;
        return false;
    }
    bool giveUp()
    {
        m_scan.end = ScanEnd::GaveUp;
        return false;
    }
    // A character that is not the one the grammar needs here.
    bool unexpected(QChar c) { return isOutsideSubset(c) ? giveUp() : malformed(); }

    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar current() const { return m_text.at(m_pos); }
    bool lookingAt(QLatin1String literal) const
    {
        return QStringView(m_text).mid(m_pos).startsWith(literal);
    }

    bool skipSpace()
    {
        const int from = m_pos;
        while (!atEnd() && isSpace(current()))
            ++m_pos;
        return m_pos > from;
    }

    // Steps over one character of text, a value, a comment or a CDATA section.
    bool character()
    {
        switch (kindOf(current())) {
        case CharKind::Allowed: ++m_pos; return true;
        case CharKind::Forbidden: return malformed();
        case CharKind::Unjudged: return giveUp();
        }
        return giveUp();
    }

    bool prolog()
    {
        // Only the declarations the program's own document could carry.
        for (const QLatin1String declaration :
             {QLatin1String("<?xml version=\"1.0\"?>"),
              QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")}) {
            if (lookingAt(declaration)) {
                m_pos += declaration.size();
                break;
            }
        }
        for (;;) {
            skipSpace();
            if (atEnd())
                return malformed(); // no document element
            if (lookingAt(QLatin1String("<!--"))) {
                if (!comment())
                    return false;
            } else if (lookingAt(QLatin1String("<?")) || lookingAt(QLatin1String("<!"))) {
                return giveUp();
            } else if (current() == QLatin1Char('<')) {
                return true;
            } else {
                return current() == QLatin1Char('&') ? giveUp() : unexpected(current());
            }
        }
    }

    bool epilog()
    {
        for (;;) {
            skipSpace();
            if (atEnd())
                return true;
            if (lookingAt(QLatin1String("<!--"))) {
                if (!comment())
                    return false;
            } else if (lookingAt(QLatin1String("<?")) || lookingAt(QLatin1String("<!"))
                       || current() == QLatin1Char('&')) {
                return giveUp();
            } else {
                return unexpected(current()); // a second element or text
            }
        }
    }

    // At "<": the document element and everything inside it.
    bool element()
    {
        if (lookingAt(QLatin1String("</")))
            return malformed();
        QVector<QString> open;
        QString name;
        bool empty = false;
        if (!startTag(name, empty))
            return false;
        if (!empty)
            open.append(name);
        while (!open.isEmpty()) {
            if (atEnd())
                return malformed();
            if (lookingAt(QLatin1String("</"))) {
                if (!endTag(open.takeLast()))
                    return false;
            } else if (lookingAt(QLatin1String("<!--"))) {
                if (!comment())
                    return false;
            } else if (lookingAt(QLatin1String("<![CDATA["))) {
                if (!cdata())
                    return false;
            } else if (lookingAt(QLatin1String("<?")) || lookingAt(QLatin1String("<!"))) {
                return giveUp();
            } else if (current() == QLatin1Char('<')) {
                if (!startTag(name, empty))
                    return false;
                if (!empty)
                    open.append(name);
            } else if (current() == QLatin1Char('&')) {
                return giveUp();
            } else if (lookingAt(QLatin1String("]]>"))) {
                return malformed();
            } else if (!character()) {
                return false;
            }
        }
        return true;
    }

    // At "</": the end tag, which must close the element named.
    bool endTag(const QString &openName)
    {
        m_pos += 2;
        QString name;
        if (!readName(name))
            return false;
        skipSpace();
        if (atEnd())
            return malformed();
        if (current() != QLatin1Char('>'))
            return unexpected(current());
        if (name != openName)
            return malformed();
        ++m_pos;
        return true;
    }

    bool readName(QString &name)
    {
        if (atEnd())
            return malformed();
        if (!isNameStart(current()))
            return unexpected(current());
        const int from = m_pos;
        while (!atEnd() && isNameChar(current()))
            ++m_pos;
        if (!atEnd() && isOutsideSubset(current()))
            return giveUp();
        name = m_text.mid(from, m_pos - from);
        return true;
    }

    // At "<": the tag up to its ">" or "/>". It counts only once it is whole.
    bool startTag(QString &name, bool &empty)
    {
        ++m_pos;
        ScannedTag tag;
        if (!readName(tag.name))
            return false;
        for (;;) {
            const bool spaced = skipSpace();
            if (atEnd())
                return malformed();
            if (current() == QLatin1Char('>')) {
                ++m_pos;
                empty = false;
                break;
            }
            if (current() == QLatin1Char('/')) {
                ++m_pos;
                if (atEnd() || current() != QLatin1Char('>'))
                    return malformed();
                ++m_pos;
                empty = true;
                break;
            }
            if (!spaced)
                return unexpected(current());
            QString attribute, value;
            if (!readName(attribute) || !attributeValue(value))
                return false;
            if (attribute == QLatin1String("xmlns"))
                return giveUp();
            for (const auto &earlier : std::as_const(tag.attributes)) {
                if (earlier.first == attribute)
                    return malformed();
            }
            tag.attributes.append({attribute, value});
        }
        name = tag.name;
        tag.end = m_pos - 1;
        if (m_wanted.contains(tag.name))
            m_scan.startTags.append(tag);
        return true;
    }

    // After an attribute's name: "=", the quoted value, normalised: every line end, tab and line
    // feed becomes one blank.
    bool attributeValue(QString &value)
    {
        skipSpace();
        if (atEnd())
            return malformed();
        if (current() != QLatin1Char('='))
            return unexpected(current());
        ++m_pos;
        skipSpace();
        if (atEnd())
            return malformed();
        const QChar quote = current();
        if (quote != QLatin1Char('"') && quote != QLatin1Char('\''))
            return unexpected(quote);
        ++m_pos;
        for (;;) {
            if (atEnd())
                return malformed();
            const QChar c = current();
            if (c == quote) {
                ++m_pos;
                return true;
            }
            if (c == QLatin1Char('<'))
                return malformed();
            if (c == QLatin1Char('&'))
                return giveUp();
            if (!character())
                return false;
            if (c == QLatin1Char('\r') && !atEnd() && current() == QLatin1Char('\n'))
                ++m_pos;
            value.append(isSpace(c) ? QLatin1Char(' ') : c);
        }
    }

    // At "<!--": up to "-->"; "--" may not stand anywhere else in it.
    bool comment()
    {
        m_pos += 4;
        for (;;) {
            if (atEnd())
                return malformed();
            if (lookingAt(QLatin1String("--"))) {
                if (!lookingAt(QLatin1String("-->")))
                    return malformed();
                m_pos += 3;
                return true;
            }
            if (!character())
                return false;
        }
    }

    // At "<![CDATA[": up to "]]>".
    bool cdata()
    {
        m_pos += 9;
        for (;;) {
            if (atEnd())
                return malformed();
            if (lookingAt(QLatin1String("]]>"))) {
                m_pos += 3;
                return true;
            }
            if (!character())
                return false;
        }
    }

    const QString &m_text;
    const QVector<QString> &m_wanted;
    int m_pos = 0;
    DocumentScan m_scan;
};

} // namespace

DocumentScan scanDocument(const QString &text, const QVector<QString> &wanted)
{
    return Scanner(text, wanted).run();
}
