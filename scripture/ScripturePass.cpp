// SPDX-License-Identifier: MIT
#include "scripture/ScripturePass.h"

#include <QStringView>
#include <QVector>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include <limits>

namespace {

const QLatin1String bookTag("BOOK");
const QLatin1String chapterTag("CHAPTER");
const QLatin1String verseTag("VERSE");
const QLatin1String nameAttribute("NAME");
const QLatin1String numberAttribute("NUMBER");
const QLatin1String textAttribute("TEXT");

// Exact and case-sensitive. Written out rather than Qt's comparison, an out-of-line call, as it
// runs for every element and attribute of the document.
bool isNamed(const QStringView &name, QLatin1String expected)
{
    if (name.size() != expected.size())
        return false;
    const QChar *characters = name.data();
    for (int i = 0; i < expected.size(); ++i) {
        if (characters[i] != QLatin1Char(expected.data()[i]))
            return false;
    }
    return true;
}

// Chapter and verse numbers repeat all through the text: the verse at position 0 of nearly every
// chapter is "1". A number equal to the last one seen at the same position shares that string
// instead of taking a copy of its own, which saves an allocation for almost every element.
class NumberStrings
{
public:
    QString at(int position, const QStringView &value)
    {
        if (value.isNull())
            return QString();
        if (position < seen.size()) {
            QString &previous = seen[position];
            if (previous != value)
                previous = value.toString();
            return previous;
        }
        QString number = value.toString();
        if (position == seen.size())
            seen.append(number);
        return number;
    }

private:
    QVector<QString> seen;
};

// The value of the first attribute named exactly `name`; a null reference when there is none.
QStringView attributeValue(const QXmlStreamAttributes &attributes, QLatin1String name)
{
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (isNamed(attribute.qualifiedName(), name))
            return attribute.value();
    }
    return QStringView();
}

} // namespace

ScriptureSource::ScriptureSource(const QString &path)
    : file(path)
{
    // One that cannot be opened reads as empty; reading the closed file would give the same and
    // only add a warning on the console.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const qint64 length = file.size();
    if (length > 0 && length <= std::numeric_limits<int>::max()) {
        if (const uchar *mapped = file.map(0, length)) {
            data = reinterpret_cast<const char *>(mapped);
            size = int(length);
            return;
        }
    }
    // Not mappable (a pipe, a file of /proc, a size the kernel does not know): read it whole.
    readBytes = file.readAll();
    data = readBytes.constData();
    size = readBytes.size();
}

QString ScriptureSource::decoded() const
{
    // The text ends at its first NUL byte, as Qt decodes a whole QByteArray read from the file.
    return QString::fromUtf8(data, int(qstrnlen(data, uint(size))));
}

QByteArray ScriptureSource::bytes() const
{
    return readBytes.isNull() ? QByteArray::fromRawData(data, size) : readBytes;
}

void readScriptureEntries(QXmlStreamReader &xml, const ScriptureDelivery &deliver)
{
    ScriptureEntries entries;
    bool inBook = false;
    bool inChapter = false;
    int chaptersInBook = 0;
    int versesInChapter = 0;
    NumberStrings chapterNumbers;
    NumberStrings verseNumbers;

    xml.readNext();
    while (!xml.atEnd()) {
        if (xml.isStartElement()) {
            const QStringView name = xml.name();
            if (isNamed(name, bookTag)) {
                if (!entries.empty()) {
                    deliver(std::move(entries));
                    entries = ScriptureEntries();
                }
                entries.push_back({ScriptureEntry::Kind::Book,
                                   attributeValue(xml.attributes(), nameAttribute).toString(),
                                   {}});
                inBook = true;
                chaptersInBook = 0;
            } else if (isNamed(name, chapterTag)) {
                if (inBook) {
                    const QStringView number = attributeValue(xml.attributes(), numberAttribute);
                    entries.push_back({ScriptureEntry::Kind::Chapter,
                                       chapterNumbers.at(chaptersInBook++, number),
                                       {}});
                    inChapter = true;
                    versesInChapter = 0;
                }
            } else if (isNamed(name, verseTag)) {
                // A new book keeps the current chapter: a verse before the book's first chapter
                // belongs to the previous book's last one.
                if (inChapter) {
                    // One copy of the attributes serves both look-ups; it is gone before the
                    // reader moves on, so the reader's buffers stay unshared.
                    const QXmlStreamAttributes attributes = xml.attributes();
                    const QStringView number = attributeValue(attributes, numberAttribute);
                    const QStringView text = attributeValue(attributes, textAttribute);
                    entries.push_back({ScriptureEntry::Kind::Verse,
                                       verseNumbers.at(versesInChapter++, number),
                                       text.toString()});
                }
            }
        }
        xml.readNext();
    }
    if (!entries.empty())
        deliver(std::move(entries));
}
