#include "daily/ShownVerseLog.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr int kMaxItems = 30;

} // namespace

QString dateString(const QDate &date)
{
    return date.toString(QStringLiteral("yy.MM.dd"));
}

QString recordEntry(const QString &oldText, const VersePosition &p, const QString &today)
{
    const QString text = QStringLiteral("%1,%2,%3,%4;")
                             .arg(QString::number(p.book), QString::number(p.chapter),
                                  QString::number(p.verse), today)
                         + oldText;
    // Keeping the first 30 items is cutting the text before its 30th ";", which spares a list of
    // every item of a huge hand-made log.
    int separator = -1;
    for (int found = 0; found < kMaxItems; ++found) {
        separator = text.indexOf(QLatin1Char(';'), separator + 1);
        if (separator < 0)
            return text;
    }
    return text.left(separator);
}

QString readLogFile(const QString &path)
{
    // Only a regular file (or a link to one): a folder reads as nothing, and a pipe or a device
    // would block or never end.
    if (!QFileInfo(path).isFile())
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // With the length given, a NUL byte is decoded like any other instead of ending the text,
    // which would drop everything after it at the next quit.
    const QByteArray bytes = file.readAll();
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

void writeLogFile(const QString &path, const QString &text)
{
    // Whatever stands at the path and is not a file we could read was never part of the text
    // being written, so replacing it would lose it.
    const QFileInfo existing(path);
    if (existing.exists() && !(existing.isFile() && existing.isReadable()))
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    const QByteArray bytes = text.toLatin1();
    // A write cut short by a full disk sets no error, and QSaveFile would commit the part that
    // was written; the lengths and the flush show it.
    if (file.write(bytes) != bytes.size() || !file.flush())
        file.cancelWriting();
    file.commit(); // keeps the old file in place whenever the new one is not whole
}
