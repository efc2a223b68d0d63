// SPDX-License-Identifier: MIT
// Checks the committed text document as the program receives it: through the compiled-in
// resource, read with a small reader of its own (DocumentLines) rather than the program's loader.

#include "DocumentLines.h"
#include "support/FileBytes.h"

#include <QRegularExpression>
#include <QtTest>

using namespace textcheck;

namespace {

// A book's name as the document must spell it, and how many chapters it must have.
struct ExpectedBook
{
    const char *name;
    int chapters;
};

// The order counts: an entry's index is the position at which books() looks for that book, and its
// name also labels the test row.
const ExpectedBook kBooks[] = {
    {"Genesis", 50},
    {"Exodus", 40},
    {"Leviticus", 27},
    {"Numbers", 36},
    {"Deuteronomy", 34},
    {"Joshua", 24},
    {"Judges", 21},
    {"Ruth", 4},
    {"1 Samuel", 31},
    {"2 Samuel", 24},
    {"1 Kings", 22},
    {"2 Kings", 25},
    {"1 Chronicles", 29},
    {"2 Chronicles", 36},
    {"Ezra", 10},
    {"Nehemiah", 13},
    {"Esther", 10},
    {"Job", 42},
    {"Psalm", 150},
    {"Proverbs", 31},
    {"Ecclesiastes", 12},
    {"Song of Solomon", 8},
    {"Isaiah", 66},
    {"Jeremiah", 52},
    {"Lamentations", 5},
    {"Ezekiel", 48},
    {"Daniel", 12},
    {"Hosea", 14},
    {"Joel", 3},
    {"Amos", 9},
    {"Obadiah", 1},
    {"Jonah", 4},
    {"Micah", 7},
    {"Nahum", 3},
    {"Habakkuk", 3},
    {"Zephaniah", 3},
    {"Haggai", 2},
    {"Zechariah", 14},
    {"Malachi", 4},
    {"Matthew", 28},
    {"Mark", 16},
    {"Luke", 24},
    {"John", 21},
    {"Acts", 28},
    {"Romans", 16},
    {"1 Corinthians", 16},
    {"2 Corinthians", 13},
    {"Galatians", 6},
    {"Ephesians", 6},
    {"Philippians", 4},
    {"Colossians", 4},
    {"1 Thessalonians", 5},
    {"2 Thessalonians", 3},
    {"1 Timothy", 6},
    {"2 Timothy", 4},
    {"Titus", 3},
    {"Philemon", 1},
    {"Hebrews", 13},
    {"James", 5},
    {"1 Peter", 5},
    {"2 Peter", 3},
    {"1 John", 5},
    {"2 John", 1},
    {"3 John", 1},
    {"Jude", 1},
    {"Revelation", 22},
};
const int kBookCount = int(sizeof kBooks / sizeof kBooks[0]);

// Gives a place such as "John 11:35". The form is more than message text: shortestAndLongestVerse
// compares its results with strings written this way.
QString where(const BookRecord &book, const ChapterRecord &chapter, const VerseRecord &verse)
{
    return QStringLiteral("%1 %2:%3")
        .arg(QString::fromLatin1(book.name), QString::fromLatin1(chapter.number),
             QString::fromLatin1(verse.number));
}

} // namespace

// The document is loaded once by initTestCase and then only read, so the tests do not depend on
// each other. Tests that use the parsed records check m_read first, because the records are
// incomplete after a failed read; the tests on raw bytes do without it.
class TextDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // QtTest pairs a slot ending in _data with the slot of the same name without it, and runs that
    // slot once for each row.
    void lineReaderRejectsMalformedForms_data();
    void lineReaderRejectsMalformedForms();

    void bothResourcePathsGiveTheSameBytes();
    void bytesAreAsciiLinesWithLineFeedsOnly();
    void documentHasTheOneLexicalForm();
    void counts();
    void books_data();
    void books();
    void everyChapterAndVerseIsNumberedOneToN();
    void textsUseOnlyTheCharacterSet();
    void parenthesesCloseWithinTheirChapter();
    void shortestAndLongestVerse();
    void verses_data();
    void verses();

private:
    // Declared outside the private slots, so QtTest does not run it as a test.
    const VerseRecord *findVerse(const char *book, int chapter, int verse) const;

    QByteArray m_bytes;
    DocumentRecord m_document;
    // The reader's reason for refusing the document, shown by each test that needs the records.
    QString m_readError;
    bool m_read = false;
};

// QtTest runs this before the other slots and skips them all if it fails. Only missing bytes fail
// here; the outcome of the parse is stored, so that the byte tests still run on a document the
// reader refuses.
void TextDocumentTest::initTestCase()
{
    m_bytes = fileBytes(QStringLiteral("://ASV.xml"));
    QVERIFY2(!m_bytes.isEmpty(), "the resource ://ASV.xml is missing or empty");
    m_read = readDocument(m_bytes, &m_document, &m_readError);
}

// The reader is the judge of the form below, so it must refuse each departure from it.
void TextDocumentTest::lineReaderRejectsMalformedForms_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("valid");

    // Every row is put together from these three pieces, so that it differs from the well-formed
    // document in one respect. The head leaves BIBLE, BOOK and CHAPTER open, and the tail closes
    // them in reverse order.
    const QByteArray head =
        "<?xml version=\"1.0\"?>\n<BIBLE NAME=\"B\">\n    <BOOK NAME=\"Jude\">\n"
        "        <CHAPTER NUMBER=\"1\">\n";
    const QByteArray verse = "            <VERSE NUMBER=\"1\" TEXT=\"Jude, a servant.\"/>\n";
    const QByteArray tail = "        </CHAPTER>\n    </BOOK>\n</BIBLE>\n";

    // The one valid row. Without it, a reader that refused everything would pass the whole table.
    QTest::newRow("well formed") << head + verse + tail << true;
    QTest::newRow("no final line feed") << head + verse + tail.chopped(1) << false;
    // The line feed is cut off and put back behind a carriage return, so the line ends in "/>\r"
    // and the comparison with "/>" fails.
    QTest::newRow("carriage return") << head + verse.chopped(1) + "\r\n" + tail << false;
    // A tab is not counted as indentation, so the parser finds it where '<' should stand.
    QTest::newRow("tab indentation")
        << head + "\t\t\t<VERSE NUMBER=\"1\" TEXT=\"Jude.\"/>\n" + tail << false;
    // Dropping one byte leaves eleven blanks where depth 3 needs 4 * 3 = 12.
    QTest::newRow("indented by three") << head + verse.mid(1) + tail << false;
    QTest::newRow("two tags on a line") << head + verse.chopped(1) + verse + tail << false;
    // This line parses well as a single tag; only the comparison with the attribute list of its
    // level refuses it.
    QTest::newRow("attributes swapped")
        << head + "            <VERSE TEXT=\"Jude.\" NUMBER=\"1\"/>\n" + tail << false;
    QTest::newRow("attribute missing")
        << head + "            <VERSE NUMBER=\"1\"/>\n" + tail << false;
    // The blank announces another attribute, and the one found has no name.
    QTest::newRow("blank before />")
        << head + "            <VERSE NUMBER=\"1\" TEXT=\"Jude.\" />\n" + tail << false;
    // The start tag is well formed by itself but is of kind Start, where the level for VERSE
    // demands Empty.
    QTest::newRow("verse not empty")
        << head + "            <VERSE NUMBER=\"1\" TEXT=\"Jude.\">\n            </VERSE>\n" + tail
        << false;
    QTest::newRow("lower-case element")
        << head + "            <verse NUMBER=\"1\" TEXT=\"Jude.\"/>\n" + tail << false;
    QTest::newRow("single quotes")
        << head + "            <VERSE NUMBER='1' TEXT='Jude.'/>\n" + tail << false;
    // The declaration has 21 characters and its line feed makes 22, so mid(22) starts at the BIBLE
    // line and the new declaration replaces the old one.
    QTest::newRow("declaration with encoding")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + head.mid(22) + verse + tail
        << false;
    // Cut before the CHAPTER line, and with eight blanks, which is right for depth 2: the element
    // name is all that is wrong.
    QTest::newRow("verse outside a chapter") << head.left(head.indexOf("        <CHAPTER"))
            + "        <VERSE NUMBER=\"1\" TEXT=\"Jude.\"/>\n    </BOOK>\n</BIBLE>\n"
                                             << false;
    // What is left still ends in a line feed and each line is in order, so the refusal comes from
    // the check after the last line.
    QTest::newRow("unclosed document")
        << head + verse + tail.left(tail.indexOf("</BIBLE>")) << false;
    QTest::newRow("content after the document") << head + verse + tail + "<BIBLE NAME=\"B\">\n"
                                                << false;
    QTest::newRow("ampersand in a value")
        << head + "            <VERSE NUMBER=\"1\" TEXT=\"A & B\"/>\n" + tail << false;
}

void TextDocumentTest::lineReaderRejectsMalformedForms()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, valid);
    DocumentRecord record;
    QString error;
    // The message is not compared, so a row shows that the document is refused but not for which
    // reason. A new row should therefore depart from the form in one way only.
    QCOMPARE(readDocument(document, &record, &error), valid);
    if (valid) {
        QCOMPARE(record.books.size(), 1);
        QCOMPARE(record.books.at(0).chapters.at(0).verses.at(0).text,
                 QByteArray("Jude, a servant."));
    }
}

// m_bytes came from the path with two slashes; this reads the path with one. The test for
// emptiness tells a path that finds nothing from one that gives other content.
void TextDocumentTest::bothResourcePathsGiveTheSameBytes()
{
    const QByteArray single = fileBytes(QStringLiteral(":/ASV.xml"));
    QVERIFY(!single.isEmpty());
    QVERIFY(single == m_bytes);
}

void TextDocumentTest::bytesAreAsciiLinesWithLineFeedsOnly()
{
    QVERIFY(!m_bytes.contains('\r'));
    QVERIFY(!m_bytes.contains('\t'));
    QVERIFY(m_bytes.endsWith('\n'));
    // With the check before it, this means exactly one line feed at the end and no blank line.
    QVERIFY(!m_bytes.endsWith("\n\n"));
    for (int i = 0; i < m_bytes.size(); ++i) {
        // char may be signed, in which case a byte such as 0xe9 would be negative. As uchar it is
        // 233, fails against 0x7e and is printed correctly in the message.
        const uchar c = uchar(m_bytes.at(i));
        if (c != '\n' && (c < 0x20 || c > 0x7e))
            QFAIL(qPrintable(
                QStringLiteral("byte 0x%1 at offset %2").arg(c, 2, 16, QLatin1Char('0')).arg(i)));
    }
    QVERIFY(m_bytes.startsWith(
        "<?xml version=\"1.0\"?>\n<BIBLE NAME=\"American Standard Version Bible\">\n"));
    // The line feed at the front fixes the indentation of </CHAPTER> at exactly eight blanks.
    QVERIFY(m_bytes.endsWith("\n        </CHAPTER>\n    </BOOK>\n</BIBLE>\n"));
}

void TextDocumentTest::documentHasTheOneLexicalForm()
{
    QVERIFY2(m_read, qPrintable(m_readError));
    QCOMPARE(m_document.bibleName, QByteArray("American Standard Version Bible"));
}

void TextDocumentTest::counts()
{
    QVERIFY2(m_read, qPrintable(m_readError));
    int chapters = 0;
    int verses = 0;
    for (const BookRecord &book : m_document.books) {
        chapters += book.chapters.size();
        for (const ChapterRecord &chapter : book.chapters)
            verses += chapter.verses.size();
    }
    // Fixed totals, checked apart from kBooks, so a mistake made both in that table and in the
    // document would still show here.
    QCOMPARE(m_document.books.size(), 66);
    QCOMPARE(chapters, 1189);
    QCOMPARE(verses, 31102);
    QCOMPARE(m_bytes.count("<VERSE "), 31102); // nothing hides from the reader
}

// The position travels with each row, so that a book in the wrong place fails even when its name
// and chapter count are right.
void TextDocumentTest::books_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("chapters");
    for (int i = 0; i < kBookCount; ++i)
        QTest::newRow(kBooks[i].name) << i << QByteArray(kBooks[i].name) << kBooks[i].chapters;
}

void TextDocumentTest::books()
{
    QFETCH(int, position);
    QFETCH(QByteArray, name);
    QFETCH(int, chapters);
    QVERIFY2(m_read, qPrintable(m_readError));
    // Must precede at(position): QCOMPARE leaves the test on failure, so a document with too few
    // books is reported instead of being indexed past its end.
    QCOMPARE(m_document.books.size(), kBookCount);
    const BookRecord &book = m_document.books.at(position);
    QCOMPARE(book.name, name);
    QCOMPARE(book.chapters.size(), chapters);
}

// findVerse relies on what this test establishes, since it takes chapter n from index n - 1
// without looking at the stored number.
void TextDocumentTest::everyChapterAndVerseIsNumberedOneToN()
{
    QVERIFY2(m_read, qPrintable(m_readError));
    for (const BookRecord &book : m_document.books) {
        for (int c = 0; c < book.chapters.size(); ++c) {
            const ChapterRecord &chapter = book.chapters.at(c);
            // Compared as text, so the first chapter must read "1"; "01" or " 1" would fail
            // although the value is the same.
            if (chapter.number != QByteArray::number(c + 1))
                QFAIL(qPrintable(
                    QStringLiteral("%1: chapter %2 at position %3")
                        .arg(QString::fromLatin1(book.name), QString::fromLatin1(chapter.number))
                        .arg(c)));
            // The loop below would pass over a chapter without verses in silence.
            QVERIFY(!chapter.verses.isEmpty());
            for (int v = 0; v < chapter.verses.size(); ++v) {
                const VerseRecord &verse = chapter.verses.at(v);
                if (verse.number != QByteArray::number(v + 1))
                    QFAIL(qPrintable(where(book, chapter, verse)
                                     + QStringLiteral(" at position %1").arg(v)));
            }
        }
    }
}

void TextDocumentTest::textsUseOnlyTheCharacterSet()
{
    QVERIFY2(m_read, qPrintable(m_readError));
    // The hyphen is escaped to stand for itself rather than form a range. The '+' makes an empty
    // text fail, and digits and double quotes are outside the set. Being static, the pattern is
    // built once for all verses.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z !'(),\\-.:;?]+$"));
    for (const BookRecord &book : m_document.books) {
        for (const ChapterRecord &chapter : book.chapters) {
            for (const VerseRecord &verse : chapter.verses) {
                const QString text = QString::fromLatin1(verse.text);
                if (!allowed.match(text).hasMatch())
                    QFAIL(qPrintable(where(book, chapter, verse)
                                     + QStringLiteral(" has a character outside the set: ")
                                     + text));
                // The set above allows blanks, so their placing needs its own check: none at
                // either end and no two in a row.
                if (text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '))
                    || text.contains(QLatin1String("  ")))
                    QFAIL(qPrintable(where(book, chapter, verse)
                                     + QStringLiteral(" has stray blanks")));
            }
        }
    }
}

// The source glued headings and notes onto verses; a parenthesis left open or closed out of
// nothing is the trace such debris leaves.
void TextDocumentTest::parenthesesCloseWithinTheirChapter()
{
    QVERIFY2(m_read, qPrintable(m_readError));
    for (const BookRecord &book : m_document.books) {
        for (const ChapterRecord &chapter : book.chapters) {
            // Starts afresh for each chapter but runs on from verse to verse, so a parenthesis may
            // open in one verse and close in a later one.
            int depth = 0;
            for (const VerseRecord &verse : chapter.verses) {
                for (const char c : verse.text) {
                    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
                    // Tested after every character, because the final sum cannot show the order:
                    // ")(" ends at 0 but reaches -1 at its first character.
                    if (depth < 0)
                        QFAIL(qPrintable(where(book, chapter, verse)
                                         + QStringLiteral(" closes an unopened parenthesis")));
                }
            }
            if (depth != 0)
                QFAIL(qPrintable(
                    QStringLiteral("%1 %2 leaves a parenthesis open")
                        .arg(QString::fromLatin1(book.name), QString::fromLatin1(chapter.number))));
        }
    }
}

// The bounds show that no verse is shorter than 11 or longer than 506, and the two lists that just
// one verse has each length. Sizes are in bytes, which equal characters in ASCII text; "Jesus
// wept." has 5 + 1 + 4 + 1 = 11.
void TextDocumentTest::shortestAndLongestVerse()
{
    QVERIFY2(m_read, qPrintable(m_readError));
    QStringList shortest;
    QStringList longest;
    for (const BookRecord &book : m_document.books) {
        for (const ChapterRecord &chapter : book.chapters) {
            for (const VerseRecord &verse : chapter.verses) {
                const int length = verse.text.size();
                QVERIFY2(length >= 11 && length <= 506, qPrintable(where(book, chapter, verse)));
                if (length == 11)
                    shortest << where(book, chapter, verse);
                if (length == 506)
                    longest << where(book, chapter, verse);
            }
        }
    }
    QCOMPARE(shortest, QStringList{QStringLiteral("John 11:35")});
    QCOMPARE(longest, QStringList{QStringLiteral("Esther 8:9")});
    QCOMPARE(findVerse("John", 11, 35)->text, QByteArray("Jesus wept."));
}

// Looks the chapter and verse up by position, with numbers from 1: chapter 11 is index 10. Gives
// null for an unknown book or a number out of range. The pointer leads into m_document and holds
// only while that is unchanged.
const VerseRecord *TextDocumentTest::findVerse(const char *book, int chapter, int verse) const
{
    for (const BookRecord &candidate : m_document.books) {
        if (candidate.name != book)
            continue;
        if (chapter < 1 || chapter > candidate.chapters.size())
            return nullptr;
        const ChapterRecord &c = candidate.chapters.at(chapter - 1);
        return verse >= 1 && verse <= c.verses.size() ? &c.verses.at(verse - 1) : nullptr;
    }
    return nullptr;
}

// Places where the source needed cleaning or correcting, and the chapters whose sizes the
// program's edge cases rest on. "exact" compares the whole text, otherwise it must be contained.
void TextDocumentTest::verses_data()
{
    // A row names a place, the text expected there, and how many verses its chapter has, so that a
    // verse lost or added elsewhere in the chapter also fails the row.
    QTest::addColumn<QByteArray>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<int>("versesInChapter");

    // Headings that the source glued to the verse before the psalm.
    QTest::newRow("Job 42:17 before Psalm 1")
        << QByteArray("Job") << 42 << 17 << QByteArray("So Job died, being old and full of days.")
        << true << 17;
    // Compared exactly, so the row fails if the closing word is dropped as well as if something is
    // left hanging after it.
    QTest::newRow("Psalm 3:8 keeps Selah")
        << QByteArray("Psalm") << 3 << 8
        << QByteArray("Salvation belongeth unto Jehovah: Thy blessing be upon thy people. Selah")
        << true << 8;
    QTest::newRow("Psalm 107:43") << QByteArray("Psalm") << 107 << 43
                                  << QByteArray(
                                         "Whoso is wise will give heed to these things; And they "
                                         "will consider the lovingkindnesses of Jehovah.")
                                  << true << 43;
    QTest::newRow("Psalm 117:2") << QByteArray("Psalm") << 117 << 2
                                 << QByteArray(
                                        "For his lovingkindness is great toward us; And the truth "
                                        "of Jehovah endureth for ever. Praise ye Jehovah.")
                                 << true << 2;
    // Psalms without a superscription keep their first verse.
    QTest::newRow("Psalm 93:1") << QByteArray("Psalm") << 93 << 1
                                << QByteArray("Jehovah reigneth; he is clothed with majesty;")
                                << false << 5;
    QTest::newRow("Psalm 150:1") << QByteArray("Psalm") << 150 << 1
                                 << QByteArray("Praise ye Jehovah. Praise God in his sanctuary:")
                                 << false << 6;
    // Letter headings.
    QTest::newRow("Psalm 119:1")
        << QByteArray("Psalm") << 119 << 1
        << QByteArray(
               "Blessed are they that are perfect in the way, Who walk in the law of Jehovah.")
        << true << 176;
    // The psalm runs in 22 groups of eight verses, 176 in all. Verse 88 = 11 * 8 ends a group, so
    // a heading glued on behind it would break the exact comparison.
    QTest::newRow("Psalm 119:88") << QByteArray("Psalm") << 119 << 88
                                  << QByteArray("Quicken me after thy lovingkindness; So shall I "
                                                "observe the testimony of thy mouth.")
                                  << true << 176;
    // Verse 169 = 21 * 8 + 1 opens the last group, so this row looks at the other side of a
    // heading.
    QTest::newRow("Psalm 119:169")
        << QByteArray("Psalm") << 119 << 169
        << QByteArray("Let my cry come near before thee, O Jehovah:") << false << 176;
    // Italic marks around and inside words with real apostrophes.
    QTest::newRow("Deuteronomy 24:6")
        << QByteArray("Deuteronomy") << 24 << 6
        << QByteArray("for he taketh a man's life to pledge.") << false << 22;
    QTest::newRow("Psalm 17:7") << QByteArray("Psalm") << 17 << 7
                                << QByteArray(
                                       "take refuge in thee From those that rise up against them.")
                                << false << 15;
    // Contains a hyphenated word, which must come through whole; the rest of the verse is left
    // open.
    QTest::newRow("Leviticus 2:12")
        << QByteArray("Leviticus") << 2 << 12
        << QByteArray("As an oblation of first-fruits ye shall offer") << false << 16;
    QTest::newRow("Job 16:18")
        << QByteArray("Job") << 16 << 18
        << QByteArray("O earth, cover not thou my blood, And let my cry have no resting-place.")
        << true << 22;
    // Errata and the stray parenthesis.
    QTest::newRow("Leviticus 23:38")
        << QByteArray("Leviticus") << 23 << 38 << QByteArray("besides the sabbaths of Jehovah, and")
        << false << 44;
    QTest::newRow("2 Samuel 10:12")
        << QByteArray("2 Samuel") << 10 << 12 << QByteArray("let us play the man for our people,")
        << false << 19;
    QTest::newRow("Isaiah 27:8") << QByteArray("Isaiah") << 27 << 8
                                 << QByteArray("thou dost contend with them;") << false << 13;
    QTest::newRow("Luke 1:2") << QByteArray("Luke") << 1 << 2
                              << QByteArray("who from the beginning were eyewitnesses") << false
                              << 80;
    QTest::newRow("Revelation 6:5")
        << QByteArray("Revelation") << 6 << 5 << QByteArray("And when he opened the third seal,")
        << false << 17;
    // The last verse of its chapter, compared exactly, so text added at the chapter's end would
    // show.
    QTest::newRow("John 18:40") << QByteArray("John") << 18 << 40
                                << QByteArray("They cried out therefore again, saying, Not this "
                                              "man, but Barabbas. Now Barabbas was a robber.")
                                << true << 40;
    // The placeholder after 3 John 1:14 is gone.
    QTest::newRow("3 John 1:14")
        << QByteArray("3 John") << 1 << 14
        << QByteArray("but I hope shortly to see thee, and we shall speak face to face.") << false
        << 14;
    // Only the opening words are compared here; the verse's full length of 506 is held by
    // shortestAndLongestVerse.
    QTest::newRow("Esther 8:9") << QByteArray("Esther") << 8 << 9
                                << QByteArray("Then were the king's scribes called at that time,")
                                << false << 17;
    QTest::newRow("Jude 1:25") << QByteArray("Jude") << 1 << 25
                               << QByteArray("to the only God our Saviour,") << false << 25;
}

void TextDocumentTest::verses()
{
    QFETCH(QByteArray, book);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    QFETCH(QByteArray, text);
    QFETCH(bool, exact);
    QFETCH(int, versesInChapter);
    QVERIFY2(m_read, qPrintable(m_readError));
    const VerseRecord *found = findVerse(book.constData(), chapter, verse);
    // Needed before the pointer is used: QVERIFY leaves the test when the place does not exist.
    QVERIFY(found);
    // In the looser case extra text around the expected words goes unnoticed, and the message
    // shows the verse as found.
    if (exact)
        QCOMPARE(found->text, text);
    else
        QVERIFY2(found->text.contains(text), found->text.constData());
    // findVerse returns a verse and not its chapter, so the book is sought again by name for the
    // count. The lookup has already shown that the chapter exists in the book it found.
    for (const BookRecord &candidate : m_document.books) {
        if (candidate.name == book)
            QCOMPARE(candidate.chapters.at(chapter - 1).verses.size(), versesInChapter);
    }
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TextDocumentTest)
#include "TextDocumentTest.moc"
