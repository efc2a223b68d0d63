// SPDX-License-Identifier: MIT
// The text read from its bytes on a worker thread: the model built from it matches the loader's on
// the same document, damaged ones included. The embedded text's reading is begun, as in main,
// before the application object exists. Under ThreadSanitizer this is the start-up's race check.

#include "support/FileBytes.h"
#include "support/ModelTree.h"
#include "support/ScriptureOutline.h"

#include "scripture/Book.h"
#include "scripture/ScriptureLoader.h"
#include "scripture/ScriptureReading.h"

#include <QApplication>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Verse 9 stands in Jude before its first chapter and therefore lands in Ruth 1, so documents made
// from this one also cover the carried-over chapter.
const QByteArray wellFormed =
    "<?xml version=\"1.0\"?>\n<BIBLE NAME=\"Test\"><BOOK NAME=\"Ruth\"><CHAPTER NUMBER=\"1\">"
    "<VERSE NUMBER=\"1\" TEXT=\"a\"/><VERSE NUMBER=\"2\" TEXT=\"b\"/></CHAPTER></BOOK>"
    "<BOOK NAME=\"Jude\"><VERSE NUMBER=\"9\" TEXT=\"stray\"/><CHAPTER NUMBER=\"1\">"
    "<VERSE NUMBER=\"1\" TEXT=\"c\"/></CHAPTER></BOOK></BIBLE>\n";

// Works on a copy, since QByteArray::replace changes its object. A text that does not occur leaves
// the document as it was, so "before" must match wellFormed exactly.
QByteArray replaced(const char *before, const char *after)
{
    return QByteArray(wellFormed).replace(before, after);
}

struct Document
{
    const char *name;
    QByteArray content;
};

// Built from wellFormed, which must stay defined above it so that it is initialised first. The
// names become file names as well as row names, so they have to be distinct.
const std::vector<Document> documents{
    {"well-formed", wellFormed},
    {"no declaration", wellFormed.mid(wellFormed.indexOf('\n') + 1)},
    {"letters beyond the first plane", replaced("TEXT=\"a\"", "TEXT=\"\xf0\x9f\x93\x96\"")},
    {"declared UTF-8", replaced("version=\"1.0\"", "version=\"1.0\" encoding=\"UTF-8\"")},
    {"cut off mid-verse", wellFormed.left(wellFormed.indexOf("TEXT=\"b\""))},
    {"mismatched end tag", replaced("</CHAPTER></BOOK><BOOK", "</CHAPTR>")},
    {"unknown entity", replaced("TEXT=\"b\"", "TEXT=\"&nbsp;\"")},
    {"not XML", "Genesis 1:1 In the beginning"},
    {"empty", QByteArray()},
};

// What main does before the application object is built.
struct EarlyReading
{
    ScriptureReading embedded{QString::fromLatin1(kEmbeddedScripturePath)};
};

// Carries the reading from main to the test function, which Qt Test calls without arguments.
EarlyReading *early = nullptr;

} // namespace

class ScriptureReadingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void begunEarlyMatchesTheLoader();

    void matchesTheLoader_data();
    void matchesTheLoader();

    void buildsOnce();
    void destroyedUnbuilt();

private:
    QTemporaryDir folder;
    QStringList paths;
};

// Runs once before the tests. Paths are added in the order of the documents, so one index serves
// both lists.
void ScriptureReadingTest::initTestCase()
{
    QVERIFY(folder.isValid());
    for (const Document &document : documents) {
        const QString path = folder.filePath(QString::fromLatin1(document.name) + ".xml");
        QVERIFY(writeFileBytes(path, document.content));
        paths << path;
    }
}

void ScriptureReadingTest::begunEarlyMatchesTheLoader()
{
    QObject expectedOwner;
    QList<Book *> expected;
    loadScripture(QString::fromLatin1(kEmbeddedScripturePath), &expectedOwner, expected);

    QObject owner;
    QList<Book *> books;
    early->embedded.buildInto(&owner, books);
    // The fixed count keeps two empty models from passing as equal.
    QCOMPARE(books.size(), 66);
    // Compared as lists with a line per object, so a failure points at the first differing entry
    // instead of printing the whole text.
    QCOMPARE(records(outlineOfModel(books)), records(outlineOfModel(expected)));
    QCOMPARE(treeMismatch(&owner, books), QString());
}

void ScriptureReadingTest::matchesTheLoader_data()
{
    QTest::addColumn<int>("index");
    // The row carries just the index; the test looks up the file written for it.
    for (int i = 0; i < int(documents.size()); ++i)
        QTest::addRow("%s", documents[i].name) << i;
}

void ScriptureReadingTest::matchesTheLoader()
{
    QFETCH(int, index);
    const QString &path = paths.at(index);

    QObject expectedOwner;
    QList<Book *> expected;
    loadScripture(path, &expectedOwner, expected);

    QObject owner;
    QList<Book *> books;
    ScriptureReading(path).buildInto(&owner, books);

    QCOMPARE(oneLine(outlineOfModel(books)), oneLine(outlineOfModel(expected)));
    QCOMPARE(treeMismatch(&owner, books), QString());
}

// The second call must add nothing: the expected outline has Ruth and Jude once, with the stray
// verse 9 in Ruth 1.
void ScriptureReadingTest::buildsOnce()
{
    ScriptureReading reading(paths.at(0));
    QObject owner;
    QList<Book *> books;
    reading.buildInto(&owner, books);
    reading.buildInto(&owner, books);
    QCOMPARE(oneLine(outlineOfModel(books)),
             QStringLiteral("Ruth{1(1=a;2=b;9=stray)} Jude{1(1=c)}"));
}

// Each reading is destroyed right after it is constructed, damaged documents included. There is no
// result to compare; the test passes if it gets through.
void ScriptureReadingTest::destroyedUnbuilt()
{
    for (const QString &path : std::as_const(paths))
        ScriptureReading reading(path);
}

// Written out in place of a QTEST macro, because the reading has to begin before QApplication is
// constructed. Locals are destroyed in reverse order, so the reading outlives the test and the
// application, and "early" stays valid throughout the run.
int main(int argc, char *argv[])
{
    EarlyReading reading;
    early = &reading;
    QApplication app(argc, argv);
    ScriptureReadingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ScriptureReadingTest.moc"
