// SPDX-License-Identifier: MIT
// The embedded text as the program loads it: its size and shape, its order, both ways of naming
// the resource, the object tree that owns it, and its reading from the bytes at start-up.

#include "support/DocumentScanner.h"
#include "support/FileBytes.h"
#include "support/ModelTree.h"
#include "support/ScriptureOutline.h"

#include "scripture/Book.h"
#include "scripture/Chapter.h"
#include "scripture/ScriptureLoader.h"
#include "scripture/ScriptureReading.h"
#include "scripture/Verse.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QObject>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>
#include <utility>

namespace {

const QString textPath = QStringLiteral("://ASV.xml");

} // namespace

// The text is loaded once, in initTestCase(), and the tests only read that shared model. Those
// that need another copy load it under a parent of their own.
class EmbeddedScriptureTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void holdsTheWholeText();
    void psalmIsAtPosition18();
    void numbersAreTextCountingFromOne();
    void keepsDocumentOrderAndValues();
    void objectTreeMatchesTheLists();
    void bothResourcePathsLoadTheSame();
    void readsToItsEndFromItsBytes();
    void destroyingTheParentDeletesEachObjectOnce();

private:
    QObject owner;
    // Plain pointers to objects that belong to owner, so nothing here deletes them through the
    // list.
    QList<Book *> books;
};

void EmbeddedScriptureTest::initTestCase()
{
    loadScripture(textPath, &owner, books);
    // A failure in initTestCase() makes Qt Test skip the test functions, so they may rely on a
    // list that is not empty.
    QVERIFY(!books.isEmpty());
}

void EmbeddedScriptureTest::holdsTheWholeText()
{
    int chapters = 0;
    int verses = 0;
    for (const Book *book : books) {
        // The totals below could still add up with an empty book or chapter, so each one is
        // checked by itself and named on failure.
        QVERIFY2(!book->chapters.isEmpty(), qPrintable(book->name));
        chapters += book->chapters.size();
        for (const Chapter *chapter : book->chapters) {
            QVERIFY2(!chapter->verses.isEmpty(), qPrintable(book->name + ' ' + chapter->number));
            verses += chapter->verses.size();
        }
    }
    QCOMPARE(books.size(), 66);
    QCOMPARE(chapters, 1189);
    QCOMPARE(verses, 31102);
}

void EmbeddedScriptureTest::psalmIsAtPosition18()
{
    // Positions count from zero, so 18 is the nineteenth book.
    const Book *psalm = books.at(18);
    QCOMPARE(psalm->name, QStringLiteral("Psalm"));
    QCOMPARE(psalm->chapters.size(), 150);
    // Index 116 is Psalm 117, the shortest with 2 verses, and index 118 is Psalm 119, the longest
    // with 176.
    QCOMPARE(psalm->chapters.at(116)->verses.size(), 2);
    QCOMPARE(psalm->chapters.at(118)->verses.size(), 176);
    QCOMPARE(psalm->chapters.at(70)->verses.at(0)->number, QStringLiteral("1"));

    QCOMPARE(books.at(0)->name, QStringLiteral("Genesis"));
    QCOMPARE(books.at(64)->name, QStringLiteral("Jude"));
    QCOMPARE(books.at(64)->chapters.size(), 1);
    QCOMPARE(books.at(65)->name, QStringLiteral("Revelation"));
}

void EmbeddedScriptureTest::numbersAreTextCountingFromOne()
{
    for (const Book *book : books) {
        for (int c = 0; c < book->chapters.size(); ++c) {
            const Chapter *chapter = book->chapters.at(c);
            // The number is text and is compared as such, so "01" or " 1" would fail. It also has
            // to agree with the position: index 0 holds "1".
            QCOMPARE(chapter->number, QString::number(c + 1));
            for (int v = 0; v < chapter->verses.size(); ++v)
                QCOMPARE(chapter->verses.at(v)->number, QString::number(v + 1));
        }
    }
    // Indexes 42, 10 and 34 stand for the 43rd book, chapter 11, verse 35.
    const Verse *shortest = books.at(42)->chapters.at(10)->verses.at(34);
    QCOMPARE(books.at(42)->name, QStringLiteral("John"));
    QCOMPARE(shortest->number, QStringLiteral("35"));
    QCOMPARE(shortest->text, QStringLiteral("Jesus wept."));
}

// Read the document's start tags as plain text and compare them, one by one, with the model.
void EmbeddedScriptureTest::keepsDocumentOrderAndValues()
{
    QFile file(textPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const DocumentScan scan = scanDocument(QString::fromUtf8(file.readAll()), kModelTags);
    QCOMPARE(scan.end, ScanEnd::Complete);
    const QStringList expected = records(outlineOfTags(scan.startTags));
    // One record for each start tag, 32357 in all. Checked first, so that a scan that missed tags
    // is not blamed on the model.
    QCOMPARE(expected.size(), 66 + 1189 + 31102);
    QCOMPARE(records(outlineOfModel(books)), expected);
}

void EmbeddedScriptureTest::objectTreeMatchesTheLists()
{
    QCOMPARE(treeMismatch(&owner, books), QString());
}

// Start-up reads the text from its bytes while the application object is being built, when the
// reader's error path must not run: the text must read to its end without an error, and into the
// same model as the decoded text gives.
void EmbeddedScriptureTest::readsToItsEndFromItsBytes()
{
    QBuffer bytes;
    bytes.setData(fileBytes(textPath));
    QVERIFY(bytes.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&bytes);
    // atEnd() also becomes true after an error, so the loop ends on damaged text too, and the
    // error has to be asked for afterwards.
    while (!xml.atEnd())
        xml.readNext();
    QVERIFY2(
        !xml.hasError(),
        qPrintable(QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString())));
    QCOMPARE(xml.tokenType(), QXmlStreamReader::EndDocument);

    QObject readOwner;
    QList<Book *> read;
    // Builds a second model under its own parent, so it can be compared with the shared one
    // without touching it.
    ScriptureReading(textPath).buildInto(&readOwner, read);
    QCOMPARE(read.size(), 66);
    QCOMPARE(records(outlineOfModel(read)), records(outlineOfModel(books)));
    QCOMPARE(treeMismatch(&readOwner, read), QString());
}

void EmbeddedScriptureTest::bothResourcePathsLoadTheSame()
{
    QObject singleSlashOwner;
    QList<Book *> singleSlash;
    loadScripture(QStringLiteral(":/ASV.xml"), &singleSlashOwner, singleSlash);
    QCOMPARE(singleSlash.size(), 66);
    // Compares the records as well as the count, so names, numbers and verse texts must agree too.
    QCOMPARE(records(outlineOfModel(singleSlash)), records(outlineOfModel(books)));
}

void EmbeddedScriptureTest::destroyingTheParentDeletesEachObjectOnce()
{
    // Held by a smart pointer so that the parent can be destroyed in the middle of the test, while
    // the counters still exist.
    auto parent = std::make_unique<QObject>();
    QList<Book *> loaded;
    loadScripture(textPath, parent.get(), loaded);

    QHash<const QObject *, int> destructions;
    QList<const QObject *> objects;
    // Each object starts at 0, so one that is never deleted shows up as 0 instead of being absent.
    // The handler uses the pointer only as a key, because the object is already being destroyed
    // when the signal arrives.
    const auto watch = [&](QObject *object) {
        objects << object;
        destructions.insert(object, 0);
        connect(object, &QObject::destroyed,
                [&destructions](QObject *gone) { ++destructions[gone]; });
    };
    for (Book *book : loaded) {
        watch(book);
        for (Chapter *chapter : book->chapters) {
            watch(chapter);
            for (Verse *verse : chapter->verses)
                watch(verse);
        }
    }
    QCOMPARE(objects.size(), 66 + 1189 + 31102);

    // The parent's destructor deletes its children, and they delete theirs, so every signal has
    // arrived when this returns.
    parent.reset();

    // A smaller hash would mean that an object is listed twice, a larger one that an unknown
    // pointer was reported.
    QCOMPARE(destructions.size(), objects.size());
    for (const QObject *object : std::as_const(objects))
        QCOMPARE(destructions.value(object), 1);
}

QTEST_GUILESS_MAIN(EmbeddedScriptureTest)
#include "EmbeddedScriptureTest.moc"
