#include "scripture/ScriptureLoader.h"

#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/Verse.h"

#include <QFile>
#include <QString>
#include <QStringRef>
#include <QVector>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

namespace {

const QLatin1String bookTag("BOOK");
const QLatin1String chapterTag("CHAPTER");
const QLatin1String verseTag("VERSE");
const QLatin1String nameAttribute("NAME");
const QLatin1String numberAttribute("NUMBER");
const QLatin1String textAttribute("TEXT");

// Exact and case-sensitive. Written out rather than Qt's comparison, an out-of-line call, as it
// runs for every element and attribute of the document.
bool isNamed(const QStringRef &name, QLatin1String expected)
{
    if (name.size() != expected.size())
        return false;
    const QChar *characters = name.unicode();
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
    QString at(int position, const QStringRef &value)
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
QStringRef attributeValue(const QXmlStreamAttributes &attributes, QLatin1String name)
{
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (isNamed(attribute.qualifiedName(), name))
            return attribute.value();
    }
    return QStringRef();
}

// The whole document, decoded as UTF-8. One that cannot be opened reads as empty; reading the
// closed file would give the same and only add a warning on the console.
QString readDocument(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

void loadScripture(const QString &path, QObject *parent, QList<Book *> &books)
{
    // The reader keeps a copy of its own, so the decoded text goes as soon as the reader has it
    // rather than standing beside the growing model until the end.
    QXmlStreamReader xml(readDocument(path));
    Book *book = nullptr;
    Chapter *chapter = nullptr;
    NumberStrings chapterNumbers;
    NumberStrings verseNumbers;

    xml.readNext();
    while (!xml.atEnd()) {
        if (xml.isStartElement()) {
            const QStringRef name = xml.name();
            if (isNamed(name, bookTag)) {
                book = new Book(attributeValue(xml.attributes(), nameAttribute).toString(), parent);
                books.append(book);
            } else if (isNamed(name, chapterTag)) {
                if (book) {
                    const QStringRef number = attributeValue(xml.attributes(), numberAttribute);
                    chapter = new Chapter(chapterNumbers.at(book->chapters.size(), number), book);
                    book->chapters.append(chapter);
                }
            } else if (isNamed(name, verseTag)) {
                if (chapter) {
                    // One copy of the attributes serves both look-ups; it is gone before the
                    // reader moves on, so the reader's buffers stay unshared.
                    const QXmlStreamAttributes attributes = xml.attributes();
                    const QStringRef number = attributeValue(attributes, numberAttribute);
                    const QStringRef text = attributeValue(attributes, textAttribute);
                    chapter->verses.append(new Verse(verseNumbers.at(chapter->verses.size(), number),
                                                     text.toString(), chapter));
                }
            }
        }
        xml.readNext();
    }
}
