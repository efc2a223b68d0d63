// SPDX-License-Identifier: MIT
// The text read on a worker thread that is begun, as in main, before the application object
// exists: the model built from it matches the loader's on the same document, damaged ones
// included, whether vetted or not (a vetted one is read while the application is being built),
// and the begun reading is handed out once. Under ThreadSanitizer this is the start-up's race
// check.

#include "support/FileBytes.h"
#include "support/ModelTree.h"
#include "support/ScriptureOutline.h"

#include "scripture/Book.h"
#include "scripture/ScriptureLoader.h"
#include "scripture/ScriptureReading.h"
#include "scripture/TextVetting.h"

#include "app/EmbeddedTextVetting.h"

#include <QApplication>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

const QByteArray wellFormed =
    "<?xml version=\"1.0\"?>\n<BIBLE NAME=\"Test\"><BOOK NAME=\"Ruth\"><CHAPTER NUMBER=\"1\">"
    "<VERSE NUMBER=\"1\" TEXT=\"a\"/><VERSE NUMBER=\"2\" TEXT=\"b\"/></CHAPTER></BOOK>"
    "<BOOK NAME=\"Jude\"><VERSE NUMBER=\"9\" TEXT=\"stray\"/><CHAPTER NUMBER=\"1\">"
    "<VERSE NUMBER=\"1\" TEXT=\"c\"/></CHAPTER></BOOK></BIBLE>\n";

struct Document
{
    const char *name;
    QByteArray content;
};

const std::vector<Document> documents{
    {"well-formed", wellFormed},
    {"cut off mid-verse", wellFormed.left(wellFormed.indexOf("TEXT=\"b\""))},
    {"mismatched end tag", QByteArray(wellFormed).replace("</CHAPTER></BOOK><BOOK", "</CHAPTR>")},
    {"unknown entity", QByteArray(wellFormed).replace("TEXT=\"b\"", "TEXT=\"&nbsp;\"")},
    {"not XML", "Genesis 1:1 In the beginning"},
    {"empty", QByteArray()},
};

// What main does before and while the application object is built, for each document above.
struct EarlyReadings
{
    QTemporaryDir folder;
    QStringList paths;
    std::unique_ptr<ScriptureReading> embedded;
    std::vector<std::unique_ptr<ScriptureReading>> readings;
    // The same documents, each with its own vetting where it has one.
    std::vector<std::unique_ptr<ScriptureReading>> vettedReadings;

    bool begin()
    {
        if (!folder.isValid())
            return false;
        embedded = std::make_unique<ScriptureReading>(QString::fromLatin1(kEmbeddedScripturePath),
                                                      kEmbeddedTextVetting);
        for (const Document &document : documents) {
            const QString path = folder.filePath(QString::fromLatin1(document.name) + ".xml");
            if (!writeFileBytes(path, document.content))
                return false;
            paths << path;
            readings.push_back(std::make_unique<ScriptureReading>(path));
            vettedReadings.push_back(
                std::make_unique<ScriptureReading>(path, vetText(document.content)));
        }
        return true;
    }

    void applicationBuilt()
    {
        embedded->applicationBuilt();
        for (const auto &reading : readings)
            reading->applicationBuilt();
        for (const auto &reading : vettedReadings)
            reading->applicationBuilt();
    }
};

EarlyReadings *early = nullptr;

} // namespace

class ScriptureReadingTest : public QObject
{
    Q_OBJECT

private slots:
    void matchesTheLoader_data();
    void matchesTheLoader();

    void begunReadingIsHandedOutOnce();
    void takenWithoutTheApplicationSignal();
    void destroyedUntaken();
};

void ScriptureReadingTest::matchesTheLoader_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("vetted");
    for (int i = 0; i < int(documents.size()); ++i) {
        QTest::addRow("%s", documents[i].name) << i << false;
        QTest::addRow("%s, vetted", documents[i].name) << i << true;
    }
}

void ScriptureReadingTest::matchesTheLoader()
{
    QFETCH(int, index);
    QFETCH(bool, vetted);
    const QString &path = early->paths.at(index);

    QObject expectedOwner;
    QList<Book *> expected;
    loadScripture(path, &expectedOwner, expected);

    QObject owner;
    QList<Book *> books;
    (vetted ? early->vettedReadings : early->readings).at(index)->buildInto(&owner, books);

    QCOMPARE(oneLine(outlineOfModel(books)), oneLine(outlineOfModel(expected)));
    QCOMPARE(treeMismatch(&owner, books), QString());
}

// The first caller for the begun path builds from the worker's parts; any later one, or one for
// another path, loads on the spot and gets the same.
void ScriptureReadingTest::begunReadingIsHandedOutOnce()
{
    const QString path = QString::fromLatin1(kEmbeddedScripturePath);
    QObject fromWorker;
    QList<Book *> workerBooks;
    ScriptureReading::load(path, &fromWorker, workerBooks);
    QVERIFY(early->embedded->take().empty());

    QObject onTheSpot;
    QList<Book *> spotBooks;
    ScriptureReading::load(path, &onTheSpot, spotBooks);
    QCOMPARE(workerBooks.size(), 66);
    QCOMPARE(records(outlineOfModel(workerBooks)), records(outlineOfModel(spotBooks)));
    QCOMPARE(treeMismatch(&fromWorker, workerBooks), QString());

    QObject otherOwner;
    QList<Book *> otherBooks;
    ScriptureReading::load(early->paths.at(0), &otherOwner, otherBooks);
    QCOMPARE(oneLine(outlineOfModel(otherBooks)),
             QStringLiteral("Ruth{1(1=a;2=b;9=stray)} Jude{1(1=c)}"));
}

void ScriptureReadingTest::takenWithoutTheApplicationSignal()
{
    ScriptureReading reading(early->paths.at(0));
    QCOMPARE(reading.take().size(), size_t(8));
    QVERIFY(reading.take().empty());

    ScriptureReading built(early->paths.at(0));
    QObject owner;
    QList<Book *> books;
    built.buildInto(&owner, books);
    built.buildInto(&owner, books);
    QCOMPARE(oneLine(outlineOfModel(books)),
             QStringLiteral("Ruth{1(1=a;2=b;9=stray)} Jude{1(1=c)}"));
}

void ScriptureReadingTest::destroyedUntaken()
{
    for (const QString &path : early->paths)
        ScriptureReading reading(path);
}

int main(int argc, char *argv[])
{
    EarlyReadings readings;
    if (!readings.begin()) {
        std::fprintf(stderr, "the documents could not be written\n");
        return 1;
    }
    early = &readings;
    QApplication app(argc, argv);
    readings.applicationBuilt();
    ScriptureReadingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ScriptureReadingTest.moc"
