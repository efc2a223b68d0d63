// SPDX-License-Identifier: MIT
// Which documents vet, and that a vetting matches its own bytes only: a vetted document is read
// while the application object is being built, so one that could meet an error must never vet.

#include "scripture/TextVetting.h"

#include <QtTest>

namespace {

const QByteArray wellFormed =
    "<?xml version=\"1.0\"?>\n<BIBLE NAME=\"Test\"><BOOK NAME=\"Ruth\"><CHAPTER NUMBER=\"1\">"
    "<VERSE NUMBER=\"1\" TEXT=\"a\"/></CHAPTER></BOOK></BIBLE>\n";

QByteArray replaced(const char *before, const char *after)
{
    return QByteArray(wellFormed).replace(before, after);
}

} // namespace

class TextVettingTest : public QObject
{
    Q_OBJECT

private slots:
    void vetsOnlyWhatReadsCleanly_data();
    void vetsOnlyWhatReadsCleanly();

    void matchesItsOwnBytesOnly();
};

void TextVettingTest::vetsOnlyWhatReadsCleanly_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("vetted");

    QTest::newRow("well-formed") << wellFormed << true;
    QTest::newRow("no declaration") << wellFormed.mid(wellFormed.indexOf('\n') + 1) << true;
    // The reader decodes as UTF-8 whatever the declaration names, from text or from bytes alike.
    QTest::newRow("declared Latin-1, written in UTF-8")
        << replaced("version=\"1.0\"", "version=\"1.0\" encoding=\"ISO-8859-1\"")
               .replace("Ruth", "Caf\xc3\xa9")
        << true;
    QTest::newRow("letters beyond the first plane")
        << replaced("a\"/>", "\xf0\x9f\x93\x96\"/>") << true;
    QTest::newRow("cut off") << wellFormed.left(wellFormed.indexOf("</CHAPTER>")) << false;
    QTest::newRow("mismatched end tag") << replaced("</CHAPTER>", "</CHAPTR>") << false;
    QTest::newRow("unknown entity") << replaced("TEXT=\"a\"", "TEXT=\"&nbsp;\"") << false;
    QTest::newRow("not XML") << QByteArray("Genesis 1:1 In the beginning") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // Decoding replaces these, so the decoded text no longer encodes to the same bytes.
    QTest::newRow("a byte that is no UTF-8") << replaced("a\"/>", "\xff\"/>") << false;
    QTest::newRow("an encoded surrogate") << replaced("a\"/>", "\xed\xa0\x80\"/>") << false;
    QTest::newRow("an overlong letter") << replaced("a\"/>", "\xc1\xa1\"/>") << false;
    QTest::newRow("a byte-order mark") << "\xef\xbb\xbf" + wellFormed << false;
    // The decoded text ends at the NUL; the bytes would not.
    QTest::newRow("a NUL byte after the end") << wellFormed + '\0' + "<junk" << false;
}

void TextVettingTest::vetsOnlyWhatReadsCleanly()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, vetted);

    const VettedText vetting = vetText(document);
    QCOMPARE(vetting.size >= 0, vetted);
    QCOMPARE(vetting.matches(document.constData(), document.size()), vetted);
    if (vetted)
        QCOMPARE(vetting.size, qint64(document.size()));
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
