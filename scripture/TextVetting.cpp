// SPDX-License-Identifier: MIT
#include "scripture/TextVetting.h"

#include <QString>
#include <QTextCodec>
#include <QXmlStreamReader>

#include <cstring>

bool VettedText::matches(const char *data, qint64 length) const
{
    return size >= 0 && length == size && textDigest(data, length) == digest;
}

quint64 textDigest(const char *data, qint64 length)
{
    // FNV-1a over 8-byte words: a few milliseconds less on the start-up's path than byte by byte.
    constexpr quint64 offsetBasis = 0xcbf29ce484222325ULL;
    constexpr quint64 prime = 0x100000001b3ULL;
    quint64 hash = offsetBasis ^ quint64(length);
    qint64 at = 0;
    for (; at + 8 <= length; at += 8) {
        quint64 word;
        std::memcpy(&word, data + at, sizeof word);
        hash = (hash ^ word) * prime;
        hash ^= hash >> 29;
    }
    for (; at < length; ++at)
        hash = (hash ^ uchar(data[at])) * prime;
    return hash;
}

VettedText vetText(const QByteArray &document)
{
    // The loader's text ends at the first NUL byte; the reader given the bytes would read on.
    if (qstrnlen(document.constData(), uint(document.size())) != uint(document.size()))
        return {};
    const QString decoded = QString::fromUtf8(document);
    // What the reader does with decoded text: it encodes it as UTF-8 and reads those bytes.
    if (QTextCodec::codecForMib(106)->fromUnicode(decoded) != document)
        return {};
    QXmlStreamReader xml(decoded);
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return {};
    return {document.size(), textDigest(document.constData(), document.size())};
}
