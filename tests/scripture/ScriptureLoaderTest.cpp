// SPDX-License-Identifier: MIT
// The loader on small documents, well-formed and not: what it keeps, what it passes over, and
// where it stops. Each one is also read as start-up reads the text, from its bytes on a worker.

#include "support/FileBytes.h"
#include "support/ModelTree.h"
#include "support/ScriptureOutline.h"

#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/ScriptureLoader.h"
#include "scripture/ScriptureReading.h"
#include "scripture/Verse.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray declaration = "<?xml version=\"1.0\"?>\n";

// The content goes in as it is, so a row can place damaged markup inside an otherwise complete
// document.
QByteArray bible(const QByteArray &content)
{
    return declaration + "<BIBLE NAME=\"Test\">\n" + content + "</BIBLE>\n";
}

// A Qt message handler is a plain function without a context argument, so what it records has to
// live outside the test object.
QStringList messages;

void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    messages << message;
}

} // namespace

class ScriptureLoaderTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void loadsDocument_data();
    void loadsDocument();

    void missingFileLeavesBooksEmpty();
    void appendsToBooksAlreadyThere();
    void keepsNumbersAsWritten();

private:
    QString write(const QByteArray &content);

    QTemporaryDir folder;
    // Numbers the files across test functions and data rows, so no document overwrites an earlier
    // one in the shared folder.
    int written = 0;
};

// Qt Test runs this before each test function and each data row; a failure here keeps the test
// from going on without a folder.
void ScriptureLoaderTest::init()
{
    QVERIFY(folder.isValid());
}

// The counter is raised before the name is built, so the first file is document-1.xml. An empty
// result means the file could not be written.
QString ScriptureLoaderTest::write(const QByteArray &content)
{
    const QString path = folder.filePath(QStringLiteral("document-%1.xml").arg(++written));
    return writeFileBytes(path, content) ? path : QString();
}

void ScriptureLoaderTest::loadsDocument_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("expected");
    // Start-up's reading gives the same from the bytes; it takes them as the reader does, so a
    // declared encoding counts there, and a NUL byte is read past.
    QTest::addColumn<bool>("sameFromBytes");

    QTest::newRow("two books") << bible(
        "<BOOK NAME=\"Ruth\"><CHAPTER NUMBER=\"1\"><VERSE NUMBER=\"1\" TEXT=\"a\"/>"
        "<VERSE NUMBER=\"2\" TEXT=\"b\"/></CHAPTER><CHAPTER NUMBER=\"2\"><VERSE NUMBER=\"1\" "
        "TEXT=\"c\"/>"
        "</CHAPTER></BOOK><BOOK NAME=\"Jude\"><CHAPTER NUMBER=\"1\"><VERSE NUMBER=\"1\" "
        "TEXT=\"d\"/>"
        "</CHAPTER></BOOK>") << "Ruth{1(1=a;2=b)2(1=c)} Jude{1(1=d)}"
                               << true;

    QTest::newRow("only BIBLE") << bible("") << "" << true;
    QTest::newRow("only BIBLE, empty element")
        << (declaration + "<BIBLE NAME=\"Test\"/>\n") << "" << true;
    QTest::newRow("empty file") << QByteArray() << "" << true;
    QTest::newRow("not XML") << QByteArray("Genesis 1:1 In the beginning") << "" << true;

    // The last tag breaks off inside an attribute's name and so never becomes an element. What was
    // complete before it stays, the unfinished chapter 2 included.
    QTest::newRow("cut off mid-chapter") << declaration
            + "<BIBLE NAME=\"Test\">\n<BOOK NAME=\"Ruth\">\n<CHAPTER NUMBER=\"1\">\n"
              "<VERSE NUMBER=\"1\" TEXT=\"a\"/>\n</CHAPTER>\n<CHAPTER NUMBER=\"2\">\n"
              "<VERSE NUMBER=\"1\" TEXT=\"b\"/>\n<VERSE NUMBER=\"2\" TE"
                                         << "Ruth{1(1=a)2(1=b)}" << true;
    // Jude's start tag is whole, so the book is expected even though nothing follows it.
    QTest::newRow("cut off after a book's start tag") << declaration
            + "<BIBLE NAME=\"Test\">\n<BOOK NAME=\"Ruth\">\n<CHAPTER NUMBER=\"1\">\n"
              "<VERSE NUMBER=\"1\" TEXT=\"a\"/>\n</CHAPTER>\n</BOOK>\n<BOOK NAME=\"Jude\">"
                                                      << "Ruth{1(1=a)} Jude{}" << true;
    // The end tag CHAPTR does not match the open CHAPTER. Verse 2 and Jude come after that error
    // and are not expected, although their own tags are sound.
    QTest::newRow("stops at the first error") << bible(
        "<BOOK NAME=\"Ruth\"><CHAPTER NUMBER=\"1\"><VERSE NUMBER=\"1\" TEXT=\"a\"/></CHAPTR>"
        "<VERSE NUMBER=\"2\" TEXT=\"b\"/></CHAPTER></BOOK><BOOK NAME=\"Jude\"></BOOK>")
                                              << "Ruth{1(1=a)}" << true;
    // The reader itself would read on past a run of NUL bytes inside a tag.
    QTest::newRow("a NUL byte ends the text") << bible(
        "<BOOK NAME=\"Ruth\"><CHAPTER NUMBER=\"1\"><VERSE NUMBER=\"1\" TEXT=\"a\"/><VERSE NUMBER"
        + QByteArray(33, '\0') + "=\"2\" TEXT=\"b\"/></CHAPTER></BOOK>")
                                              << "Ruth{1(1=a)}" << false;
    // XML predefines five entities and nbsp is not among them. The error falls inside the tag of
    // verse 2, so that verse is lost together with verse 3 after it.
    QTest::newRow("stops at an unknown entity") << bible(
        "<BOOK NAME=\"Ruth\"><CHAPTER NUMBER=\"1\"><VERSE NUMBER=\"1\" TEXT=\"a\"/>"
        "<VERSE NUMBER=\"2\" TEXT=\"&nbsp;\"/><VERSE NUMBER=\"3\" TEXT=\"c\"/></CHAPTER></BOOK>")
                                                << "Ruth{1(1=a)}" << true;

    // XML names are case-sensitive. "Book" opens no book, so the chapter inside it has nowhere to
    // go; in Jude, "chapter", "Verse" and "VERSe" are passed over, which leaves verse 3 of chapter
    // 2.
    QTest::newRow("wrong letter case") << bible(
        "<Book NAME=\"Ruth\"><CHAPTER NUMBER=\"1\"/></Book>"
        "<BOOK NAME=\"Jude\"><chapter NUMBER=\"1\"/><CHAPTER NUMBER=\"2\"><Verse NUMBER=\"1\" "
        "TEXT=\"a\"/>"
        "<VERSe NUMBER=\"2\" TEXT=\"b\"/><VERSE NUMBER=\"3\" TEXT=\"c\"/></CHAPTER></BOOK>")
                                       << "Jude{2(3=c)}" << true;
    // The elements still count and only their attributes go unrecognised, so one book, one chapter
    // and one verse appear with empty strings.
    QTest::newRow("attribute names in the wrong case")
        << bible("<BOOK Name=\"Ruth\"><CHAPTER number=\"1\"><VERSE Number=\"1\" "
                 "text=\"a\"/></CHAPTER></BOOK>")
        << "{(=)}" << true;

    // A missing attribute gives an empty string and does not drop the element: the three verses
    // come out as "=a", "2=" and "=".
    QTest::newRow("missing attributes")
        << bible("<BOOK><CHAPTER><VERSE TEXT=\"a\"/><VERSE NUMBER=\"2\"/><VERSE/></CHAPTER></BOOK>")
        << "{(=a;2=;=)}" << true;
    // Gives the same outline as absent attributes: the model text does not tell the two apart.
    QTest::newRow("empty attributes") << bible(
        "<BOOK NAME=\"\"><CHAPTER NUMBER=\"\"><VERSE NUMBER=\"\" TEXT=\"\"/></CHAPTER></BOOK>")
                                      << "{(=)}" << true;
    QTest::newRow("attributes in another order, others among them")
        << bible("<BOOK ID=\"8\" NAME=\"Ruth\"><CHAPTER X=\"y\" NUMBER=\"1\">"
                 "<VERSE TEXT=\"a\" LANG=\"en\" NUMBER=\"1\"/></CHAPTER></BOOK>")
        << "Ruth{1(1=a)}" << true;
    // The character reference &#49; is the digit 1, so the chapter's number must come out as "1".
    QTest::newRow("references resolved") << bible(
        "<BOOK NAME=\"Ruth &amp; Jude\"><CHAPTER NUMBER=\"&#49;\">"
        "<VERSE NUMBER=\"1\" TEXT=\"&quot;a&quot; &lt;b&gt; &apos;c&apos;\"/></CHAPTER></BOOK>")
                                         << "Ruth & Jude{1(1=\"a\" <b> 'c')}" << true;
    // The bytes C3 A9 are one letter in UTF-8 but two characters in ISO-8859-1. The loader is
    // expected to give the one letter; the reading from bytes follows the declaration and gives
    // two, hence false.
    QTest::newRow("declared encoding has no effect")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<BIBLE>"
                      "<BOOK NAME=\"Caf\xc3\xa9\"><CHAPTER NUMBER=\"1\"><VERSE NUMBER=\"1\" "
                      "TEXT=\"\xe2\x80\x94\"/>"
                      "</CHAPTER></BOOK></BIBLE>\n")
        << QString::fromUtf8("Caf\xc3\xa9{1(1=\xe2\x80\x94)}") << false;

    // No book exists yet when chapter 9 starts, so it is dropped, and its verse must not turn up
    // in Ruth later.
    QTest::newRow("CHAPTER before any BOOK")
        << bible("<CHAPTER NUMBER=\"9\"><VERSE NUMBER=\"1\" TEXT=\"lost\"/></CHAPTER>"
                 "<BOOK NAME=\"Ruth\"><CHAPTER NUMBER=\"1\"><VERSE NUMBER=\"1\" "
                 "TEXT=\"a\"/></CHAPTER></BOOK>")
        << "Ruth{1(1=a)}" << true;
    // Two verses are lost here: one before any book, the other inside Ruth but before the first
    // chapter of the document.
    QTest::newRow("VERSE before any CHAPTER")
        << bible("<VERSE NUMBER=\"1\" TEXT=\"lost\"/><BOOK NAME=\"Ruth\"><VERSE NUMBER=\"1\" "
                 "TEXT=\"lost too\"/>"
                 "<CHAPTER NUMBER=\"1\"><VERSE NUMBER=\"1\" TEXT=\"a\"/></CHAPTER></BOOK>")
        << "Ruth{1(1=a)}" << true;
    // A new book does not end the current chapter. Verse 9 stands inside Jude, yet it joins the
    // last chapter started, Ruth 2, behind verse 1.
    QTest::newRow("VERSE after a BOOK, before its first CHAPTER")
        << bible("<BOOK NAME=\"Ruth\"><CHAPTER NUMBER=\"1\"><VERSE NUMBER=\"1\" "
                 "TEXT=\"a\"/></CHAPTER>"
                 "<CHAPTER NUMBER=\"2\"><VERSE NUMBER=\"1\" TEXT=\"b\"/></CHAPTER></BOOK>"
                 "<BOOK NAME=\"Jude\"><VERSE NUMBER=\"9\" TEXT=\"stray\"/>"
                 "<CHAPTER NUMBER=\"1\"><VERSE NUMBER=\"1\" TEXT=\"c\"/></CHAPTER></BOOK>")
        << "Ruth{1(1=a)2(1=b;9=stray)} Jude{1(1=c)}" << true;
    // The order of start tags decides, not their end tags: verses after a closed chapter, after a
    // closed book and inside an unknown element all join Ruth 1.
    QTest::newRow("nesting does not matter") << bible(
        "<BOOK NAME=\"Ruth\"><CHAPTER NUMBER=\"1\"/><VERSE NUMBER=\"1\" TEXT=\"a\"/></BOOK>"
        "<VERSE NUMBER=\"2\" TEXT=\"b\"/><NOTE><VERSE NUMBER=\"3\" TEXT=\"c\"/></NOTE>")
                                             << "Ruth{1(1=a;2=b;3=c)}" << true;
    QTest::newRow("book and chapter without entries") << bible(
        "<BOOK NAME=\"Ruth\"></BOOK><BOOK NAME=\"Jude\"><CHAPTER NUMBER=\"1\"></CHAPTER></BOOK>")
                                                      << "Ruth{} Jude{1()}" << true;
    // Markup inside CDATA is character data, so verse 8 is no element. The NAME on TITLE must not
    // rename the book, nor the text inside VERSE replace its TEXT attribute.
    QTest::newRow("other elements and content are read past") << bible(
        "<!-- a comment --><?note here?><BOOK NAME=\"Ruth\"><TITLE NAME=\"x\">words</TITLE>"
        "<CHAPTER NUMBER=\"1\"><![CDATA[<VERSE NUMBER=\"8\" TEXT=\"no\"/>]]>"
        "<VERSE NUMBER=\"1\" TEXT=\"a\">text inside</VERSE></CHAPTER></BOOK>")
                                                              << "Ruth{1(1=a)}" << true;
}

// Runs once per row and reads the same file both ways. Each model gets its own owner, because
// treeMismatch counts everything below the owner it is given.
void ScriptureLoaderTest::loadsDocument()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, expected);
    QFETCH(bool, sameFromBytes);

    const QString path = write(document);
    QVERIFY(!path.isEmpty());
    QObject owner;
    QList<Book *> books;
    loadScripture(path, &owner, books);

    QCOMPARE(oneLine(outlineOfModel(books)), expected);
    QCOMPARE(treeMismatch(&owner, books), QString());

    QObject readOwner;
    QList<Book *> read;
    // The reading is a temporary, gone at the end of this statement, so the checks below also need
    // the model to outlive it.
    ScriptureReading(path).buildInto(&readOwner, read);
    // Compares two truth values, so a row marked false fails if both ways come to agree. The row's
    // flag must change together with such behaviour.
    QCOMPARE(oneLine(outlineOfModel(read)) == expected, sameFromBytes);
    QCOMPARE(treeMismatch(&readOwner, read), QString());
}

// Nothing to read is no error to report: the books stay empty and nothing is written anywhere.
void ScriptureLoaderTest::missingFileLeavesBooksEmpty()
{
    QObject owner;
    QList<Book *> books;
    messages.clear();
    // The handler is in place only around the three loads and is put back before the first check,
    // since a failing check returns at once and would leave it installed.
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    loadScripture(folder.filePath(QStringLiteral("absent.xml")), &owner, books);
    // A directory exists but cannot be read as a document; the next path names a Qt resource that
    // does not exist.
    loadScripture(folder.path(), &owner, books);
    loadScripture(QStringLiteral(":/absent.xml"), &owner, books);
    qInstallMessageHandler(previous);

    QVERIFY(books.isEmpty());
    QVERIFY(owner.children().isEmpty());
    QCOMPARE(messages, QStringList());
}

void ScriptureLoaderTest::appendsToBooksAlreadyThere()
{
    const QString path = write(bible("<BOOK NAME=\"Ruth\"><CHAPTER NUMBER=\"1\"><VERSE "
                                     "NUMBER=\"1\" TEXT=\"a\"/></CHAPTER></BOOK>"));
    QObject owner;
    // The earlier book gets the same owner, so the tree check below covers it along with the
    // loaded ones.
    QList<Book *> books{new Book(QStringLiteral("Earlier"), &owner)};

    loadScripture(path, &owner, books);
    // Loading the same file again must add a second Ruth: the list is neither cleared nor searched
    // for a book of that name.
    loadScripture(path, &owner, books);

    QCOMPARE(oneLine(outlineOfModel(books)), QStringLiteral("Earlier{} Ruth{1(1=a)} Ruth{1(1=a)}"));
    QCOMPARE(treeMismatch(&owner, books), QString());
}

// Numbers are text to show, never positions: each chapter keeps what its document says, even
// where a neighbour says something else at the same position.
void ScriptureLoaderTest::keepsNumbersAsWritten()
{
    // Chapter 92 comes twice and must stay two chapters. Repeated, zero-padded, non-numeric and
    // blank-padded numbers must survive unchanged, so "02" does not become "2" and " 1 " keeps its
    // blanks.
    const QString path = write(bible(
        "<BOOK NAME=\"Psalm\">"
        "<CHAPTER NUMBER=\"92\"><VERSE NUMBER=\"1\" TEXT=\"a\"/><VERSE NUMBER=\"2\" "
        "TEXT=\"b\"/></CHAPTER>"
        "<CHAPTER NUMBER=\"93\"><VERSE NUMBER=\"2\" TEXT=\"c\"/><VERSE NUMBER=\"3\" "
        "TEXT=\"d\"/></CHAPTER>"
        "<CHAPTER NUMBER=\"117\"><VERSE NUMBER=\"2\" TEXT=\"e\"/></CHAPTER>"
        "<CHAPTER NUMBER=\"92\"><VERSE NUMBER=\"1\" TEXT=\"f\"/><VERSE NUMBER=\"1\" TEXT=\"g\"/>"
        "<VERSE NUMBER=\"02\" TEXT=\"h\"/><VERSE NUMBER=\"x\" TEXT=\"i\"/></CHAPTER>"
        "</BOOK><BOOK NAME=\"Jude\"><CHAPTER NUMBER=\"1\"><VERSE NUMBER=\" 1 \" "
        "TEXT=\"j\"/></CHAPTER>"
        "</BOOK>"));
    QObject owner;
    QList<Book *> books;
    loadScripture(path, &owner, books);

    QCOMPARE(
        oneLine(outlineOfModel(books)),
        QStringLiteral("Psalm{92(1=a;2=b)93(2=c;3=d)117(2=e)92(1=f;1=g;02=h;x=i)} Jude{1( 1 =j)}"));

    // The first verse of Psalm 93 sits at position 0 and shows its own number.
    const Verse *first = books.at(0)->chapters.at(1)->verses.at(0);
    QCOMPARE(first->number, QStringLiteral("2"));
    QCOMPARE(first->text, QStringLiteral("c"));
    // Chapter 117 starts at verse 2 and holds one verse; no entry is made up for the missing verse
    // 1.
    QCOMPARE(books.at(0)->chapters.at(2)->verses.size(), 1);
    QCOMPARE(books.at(1)->chapters.size(), 1);
}

// No GUI application is needed here. The moc file is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(ScriptureLoaderTest)
#include "ScriptureLoaderTest.moc"
