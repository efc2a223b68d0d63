// SPDX-License-Identifier: MIT
#include "platform/DesktopExec.h"

namespace {

// Turns a path into an Exec value in two passes whose order matters: quoteArgument() runs first,
// and escapeStringValue() then doubles the backslashes it added as well as the path's own. The
// path /a$b becomes "/a\$b" after the first pass and "/a\\$b" after the second.
bool needsQuotes(const QString &path)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    for (const QChar c : path) {
        // Other control characters have no business in a path either; quoting them is harmless.
        if (reserved.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

QString quoteArgument(const QString &path)
{
    if (!needsQuotes(path))
        return path;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted;
}

QString escapeStringValue(const QString &value)
{
    QString escaped;
    // No character grows to more than two, so this room is enough for the whole result.
    escaped.reserve(value.size() * 2);
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': escaped += QLatin1String("\\\\"); break;
        case '\n': escaped += QLatin1String("\\n"); break;
        case '\t': escaped += QLatin1String("\\t"); break;
        case '\r': escaped += QLatin1String("\\r"); break;
        // A percent sign alone does not call for quotes, so /a%b comes out as /a%%b, unquoted.
        case '%': escaped += QLatin1String("%%"); break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

} // namespace

QString desktopExecQuote(const QString &path)
{
    return escapeStringValue(quoteArgument(path));
}
