// SPDX-License-Identifier: MIT
#include "daily/ShownVerseLog.h"

#include "platform/LogCategories.h"
#include "platform/OwnFile.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {

constexpr int kMaxItems = 30;

bool writeWhole(QFile &file, const QByteArray &bytes)
{
    return file.write(bytes) == bytes.size();
}

// For a folder that refuses the temporary file beside the log. This cannot be atomic, so it is
// ordered to keep the old log whole when the disk runs full: first the bytes that grow the file,
// which are the ones that need new space, then the overwrite of the old bytes, then the cut.
// Opened read-write, not write-only, which would empty the file before anything is written, and
// unbuffered, so that bytes a failed write leaves behind cannot reach the file later, at close.
bool writeInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file;
    if (!openOwnFileForUpdate(file, path))
        return false;
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    const int oldSize = old.size();
    if (bytes.size() > oldSize && !(file.seek(oldSize) && writeWhole(file, bytes.mid(oldSize)))) {
        file.resize(oldSize);
        return false;
    }
    if (!(file.seek(0) && writeWhole(file, bytes.left(oldSize)) && file.resize(bytes.size()))) {
        // Overwriting space the file already has rarely fails; when it does, the old bytes are
        // the best there is to put back.
        if (file.seek(0) && writeWhole(file, old))
            file.resize(oldSize);
        return false;
    }
    file.close();
    return file.error() == QFileDevice::NoError;
}

} // namespace

QString dateString(const QDate &date)
{
    // QDate::toString formats with the system locale, which may write other digits than ASCII
    // ones; stored logs hold ASCII digits.
    return QLocale::c().toString(date, QStringLiteral("yy.MM.dd"));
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
    if (!QFileInfo(path).isFile()) {
        qCDebug(lcLog, "data.dat not read: there is no regular file");
        return QString();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcLog, "data.dat not read: it cannot be opened");
        return QString();
    }
    // With the length given, a NUL byte is decoded like any other instead of ending the text,
    // which would drop everything after it at the next quit.
    const QByteArray bytes = file.readAll();
    qCDebug(lcLog, "data.dat read, %lld bytes", qlonglong(bytes.size()));
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

bool writeLogFile(const QString &path, const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    switch (replaceFileBehindOwnLinks(path, bytes)) {
    case Replacement::Done: qCDebug(lcLog, "data.dat written"); return true;
    case Replacement::FolderRefused:
        // As a shared working folder does: a log of the user's own is written in place.
        if (writeInPlace(path, bytes)) {
            qCDebug(lcLog, "data.dat written in place: its folder takes no new file");
            return true;
        }
        qCDebug(lcLog,
                "data.dat left alone: its folder takes no new file, and it is no file "
                "of the user's own to rewrite in place");
        return false;
    case Replacement::LinkOfAnotherUser:
        qCDebug(lcLog, "data.dat left alone: it is a link that is not the user's own");
        return false;
    case Replacement::NotAFile:
        qCDebug(lcLog, "data.dat left alone: it is not a file that can be read and written");
        return false;
    case Replacement::Failed: break;
    }
    qCDebug(lcLog, "data.dat left as it was: the write failed");
    return false;
}
