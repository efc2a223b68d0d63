// SPDX-License-Identifier: MIT
#include "scripture/TextVetting.h"

#include <QBuffer>
#include <QString>
#include <QXmlStreamReader>

#include <cstring>

namespace {

// Vets a document by stepping two XML readers through it together, one on the decoded text and one
// on the raw bytes, comparing them after each token. A document that passes is reduced to its size
// and a digest. matches later recomputes that digest for other bytes, but only once the size
// agrees.
bool sameToken(const QXmlStreamReader &a, const QXmlStreamReader &b)
{
    return a.tokenType() == b.tokenType() && a.qualifiedName() == b.qualifiedName()
        && a.namespaceUri() == b.namespaceUri() && a.text() == b.text()
        && a.attributes() == b.attributes()
        && a.namespaceDeclarations() == b.namespaceDeclarations()
        && a.processingInstructionTarget() == b.processingInstructionTarget()
        && a.processingInstructionData() == b.processingInstructionData()
        && a.documentEncoding() == b.documentEncoding();
}

} // namespace

bool VettedText::matches(const char *data, qint64 length) const
{
    // A default VettedText has size -1 and so matches nothing, not even empty data.
    return size >= 0 && length == size && textDigest(data, length) == digest;
}

quint64 textDigest(const char *data, qint64 length)
{
    // FNV-1a over 8-byte words, each step folded, a few milliseconds less on the start-up's path
    // than byte by byte.
    constexpr quint64 offsetBasis = 0xcbf29ce484222325ULL;
    constexpr quint64 prime = 0x100000001b3ULL;
    quint64 hash = offsetBasis ^ quint64(length);
    qint64 at = 0;
    // With 20 bytes this takes two words and leaves four bytes to the loop below.
    for (; at + 8 <= length; at += 8) {
        quint64 word;
        // Copied because data + at need not be aligned for a quint64.
        std::memcpy(&word, data + at, sizeof word);
        hash = (hash ^ word) * prime;
        // Multiplying carries changes only towards higher bits; this brings them back down.
        hash ^= hash >> 29;
    }
    for (; at < length; ++at)
        hash = (hash ^ uchar(data[at])) * prime;
    return hash;
}

VettedText vetText(const QByteArray &document)
{
    // The decoded text ends at the first NUL byte; the bytes would read on.
    if (qstrnlen(document.constData(), uint(document.size())) != uint(document.size()))
        return {};
    QXmlStreamReader decoded(QString::fromUtf8(document));
    QBuffer bytes;
    bytes.setData(document);
    bytes.open(QIODevice::ReadOnly);
    QXmlStreamReader direct(&bytes);
    do {
        decoded.readNext();
        direct.readNext();
        if (!sameToken(decoded, direct))
            return {};
    } while (!decoded.atEnd() || !direct.atEnd());
    // Readers that fail alike can still compare equal, so errors are checked separately.
    if (decoded.hasError() || direct.hasError())
        return {};
    return {document.size(), textDigest(document.constData(), document.size())};
}
