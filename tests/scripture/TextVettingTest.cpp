// SPDX-License-Identifier: MIT
// Which documents vet, and that a vetting matches its own bytes only. A vetted document is read
// while the application object is being built and straight from its bytes, so one that could meet
// an error must never vet, and one that vets must read as the loader reads it.

#include "support/FileBytes.h"
#include "support/ScriptureOutline.h"

#include "scripture/ScriptureLoader.h"
#include "scripture/ScriptureReading.h"
#include "scripture/TextVetting.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray wellFormed =
    "<?xml version=\"1.0\"?>\n<BIBLE NAME=\"Test\"><BOOK NAME=\"Ruth\"><CHAPTER NUMBER=\"1\">"
    "<VERSE NUMBER=\"1\" TEXT=\"a\"/></CHAPTER></BOOK></BIBLE>\n";

QByteArray replaced(const char *before, const char *after)
{
    return QByteArray(wellFormed).replace(before, after);
}

enum class Vetting { Passes, Fails, Either };

} // namespace

Q_DECLARE_METATYPE(Vetting)

class TextVettingTest : public QObject
{
    Q_OBJECT

private slots:
    void vetsOnlyWhatReadsTheSame_data();
    void vetsOnlyWhatReadsTheSame();

    void matchesItsOwnBytesOnly();
};

void TextVettingTest::vetsOnlyWhatReadsTheSame_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<Vetting>("vetting");

    QTest::newRow("well-formed") << wellFormed << Vetting::Passes;
    QTest::newRow("no declaration")
        << wellFormed.mid(wellFormed.indexOf('\n') + 1) << Vetting::Passes;
    QTest::newRow("letters beyond the first plane")
        << replaced("a\"/>", "\xf0\x9f\x93\x96\"/>") << Vetting::Passes;
    QTest::newRow("cut off") << wellFormed.left(wellFormed.indexOf("</CHAPTER>")) << Vetting::Fails;
    QTest::newRow("mismatched end tag") << replaced("</CHAPTER>", "</CHAPTR>") << Vetting::Fails;
    QTest::newRow("unknown entity") << replaced("TEXT=\"a\"", "TEXT=\"&nbsp;\"") << Vetting::Fails;
    QTest::newRow("not XML") << QByteArray("Genesis 1:1 In the beginning") << Vetting::Fails;
    QTest::newRow("empty") << QByteArray() << Vetting::Fails;
    // Decoded text ignores the declaration; the bytes would be read as Latin-1.
    QTest::newRow("declared Latin-1, written in UTF-8")
        << replaced("version=\"1.0\"", "version=\"1.0\" encoding=\"ISO-8859-1\"")
               .replace("Ruth", "Caf\xc3\xa9")
        << Vetting::Fails;
    // The decoded text ends at the NUL; the bytes would not.
    QTest::newRow("a NUL byte after the end") << wellFormed + '\0' + "<junk" << Vetting::Fails;
    // Whether these vet is the reader's business; if they do, they must read the same.
    QTest::newRow("a byte that is no UTF-8") << replaced("a\"/>", "\xff\"/>") << Vetting::Either;
    QTest::newRow("an encoded surrogate")
        << replaced("a\"/>", "\xed\xa0\x80\"/>") << Vetting::Either;
    QTest::newRow("an overlong letter") << replaced("a\"/>", "\xc1\xa1\"/>") << Vetting::Either;
    QTest::newRow("a byte-order mark") << "\xef\xbb\xbf" + wellFormed << Vetting::Either;
    QTest::newRow("declared UTF-8")
        << replaced("version=\"1.0\"", "version=\"1.0\" encoding=\"UTF-8\"") << Vetting::Either;
}

void TextVettingTest::vetsOnlyWhatReadsTheSame()
{
    QFETCH(QByteArray, document);
    QFETCH(Vetting, vetting);

    const VettedText vetted = vetText(document);
    const bool passed = vetted.size >= 0;
    if (vetting != Vetting::Either)
        QCOMPARE(passed, vetting == Vetting::Passes);
    QCOMPARE(vetted.matches(document.constData(), document.size()), passed);
    if (!passed)
        return;
    QCOMPARE(vetted.size, qint64(document.size()));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("document.xml"));
    QVERIFY(writeFileBytes(path, document));
    QObject loaded;
    QList<Book *> expected;
    loadScripture(path, &loaded, expected);
    QObject read;
    QList<Book *> books;
    ScriptureReading(path, vetted).buildInto(&read, books);
    QCOMPARE(oneLine(outlineOfModel(books)), oneLine(outlineOfModel(expected)));
    QVERIFY(!expected.isEmpty());
}

void TextVettingTest::matchesItsOwnBytesOnly()
{
    const VettedText vetting = vetText(wellFormed);
    QVERIFY(vetting.matches(wellFormed.constData(), wellFormed.size()));

    const QByteArray others[] = {
        replaced("TEXT=\"a\"", "TEXT=\"b\""), // the same length
        replaced("NAME=\"Test\"", "NAME=\"Tset\""),
        wellFormed.left(wellFormed.size() - 1),
        wellFormed + '\n',
        QByteArray(),
    };
    for (const QByteArray &other : others) {
        QVERIFY2(!vetting.matches(other.constData(), other.size()), other.constData());
        QVERIFY(textDigest(other.constData(), other.size())
                != textDigest(wellFormed.constData(), wellFormed.size()));
    }

    // Nothing vetted matches nothing, the empty document included.
    QVERIFY(!VettedText().matches("", 0));
    QVERIFY(!vetText(QByteArray()).matches("", 0));
}

QTEST_GUILESS_MAIN(TextVettingTest)
#include "TextVettingTest.moc"
