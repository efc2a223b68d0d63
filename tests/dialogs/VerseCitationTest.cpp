// SPDX-License-Identifier: MIT
// The clipboard form of a verse: its text and reference on one line, plain and as HTML.

#include "ui/VerseCitation.h"

#include <QTextDocument>
#include <QtTest>

// Qt Test runs reference() and citation() once for each row that the slot of the same name with
// _data adds. A row's values must follow the order of its addColumn calls.
class VerseCitationTest : public QObject
{
    Q_OBJECT

private slots:
    void reference_data();
    void reference();
    void citation_data();
    void citation();
};

void VerseCitationTest::reference_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("verse");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "John"
                           << "3"
                           << "16"
                           << "John 3:16";
    QTest::newRow("numbered book") << "1 Corinthians"
                                   << "13"
                                   << "4"
                                   << "1 Corinthians 13:4";
    QTest::newRow("numbers as held, not counted") << "Alpha"
                                                  << "7"
                                                  << "2"
                                                  << "Alpha 7:2";
    // Blanks at the ends of a part go, and the line break inside the name becomes one blank, so
    // the reference stays on one line.
    QTest::newRow("blanks round the parts") << " Song of\nSolomon "
                                            << " 2 "
                                            << "\t1"
                                            << "Song of Solomon 2:1";
}

void VerseCitationTest::reference()
{
    QFETCH(QString, book);
    QFETCH(QString, chapter);
    QFETCH(QString, verse);
    QFETCH(QString, expected);

    QCOMPARE(verseReference(book, chapter, verse), expected);
}

void VerseCitationTest::citation_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("verse");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("htmlBody"); // between <p> and </p>

    // Nothing here needs escaping, so the plain line and the HTML body are equal. The citation
    // adds " ASV" inside the brackets, which the bare reference does not have.
    QTest::newRow("John 3:16")
        << "John"
        << "3"
        << "16"
        << "For God so loved the world, that he gave his only begotten Son, that whosoever "
           "believeth on him should not perish, but have eternal life."
        << "For God so loved the world, that he gave his only begotten Son, that whosoever "
           "believeth on him should not perish, but have eternal life. (John 3:16 ASV)"
        << "For God so loved the world, that he gave his only begotten Son, that whosoever "
           "believeth on him should not perish, but have eternal life. (John 3:16 ASV)";
    // The book name is escaped as well as the text: "A&B" becomes "A&amp;B" in the HTML, while the
    // plain line keeps every character as it was given.
    QTest::newRow("markup characters are escaped")
        << "A&B"
        << "1"
        << "2"
        << "x < y & \"z\" > w"
        << "x < y & \"z\" > w (A&B 1:2 ASV)"
        << "x &lt; y &amp; &quot;z&quot; &gt; w (A&amp;B 1:2 ASV)";
    QTest::newRow("tags stay text") << "Jude"
                                    << "1"
                                    << "25"
                                    << "<b>Amen.</b>"
                                    << "<b>Amen.</b> (Jude 1:25 ASV)"
                                    << "&lt;b&gt;Amen.&lt;/b&gt; (Jude 1:25 ASV)";
    // Each run of white space counts as one blank, whether it is "\n", two blanks or "\r\n", and
    // the final line break leaves no second blank before the bracket.
    QTest::newRow("line breaks become blanks")
        << "Psalm"
        << "23"
        << "1"
        << "Jehovah is my shepherd;\nI shall  not\r\nwant.\n"
        << "Jehovah is my shepherd; I shall not want. (Psalm 23:1 ASV)"
        << "Jehovah is my shepherd; I shall not want. (Psalm 23:1 ASV)";
    // A text of white space alone counts as empty, so the line starts at the bracket with no blank
    // before it.
    QTest::newRow("no text, only the reference") << "Obadiah"
                                                 << "1"
                                                 << "1"
                                                 << " \n"
                                                 << "(Obadiah 1:1 ASV)"
                                                 << "(Obadiah 1:1 ASV)";
}

void VerseCitationTest::citation()
{
    QFETCH(QString, book);
    QFETCH(QString, chapter);
    QFETCH(QString, verse);
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QFETCH(QString, htmlBody);

    const VerseCitation citation = verseCitation(book, chapter, verse, text);
    QCOMPARE(citation.plainText, plain);
    QVERIFY(!citation.plainText.contains(QLatin1Char('\n')));
    // The whole HTML is compared, with the charset declaration in front, so the rows need to hold
    // only what stands inside the paragraph.
    QCOMPARE(citation.html, QStringLiteral("<meta charset=\"utf-8\"><p>%1</p>").arg(htmlBody));

    // What a word processor makes of the HTML is the plain line again.
    QTextDocument document;
    // Reading the HTML back undoes the escaping: "&lt;b&gt;" shows as "<b>" again. A tag left
    // unescaped would be taken as markup and be missing from the text, and the comparison would
    // fail.
    document.setHtml(citation.html);
    QCOMPARE(document.toPlainText(), plain);
}

// The test class is declared in this source file, so the moc output for its Q_OBJECT has to be
// included here, after the class.
QTEST_MAIN(VerseCitationTest)
#include "VerseCitationTest.moc"
