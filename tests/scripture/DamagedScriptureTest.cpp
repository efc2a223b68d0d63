// SPDX-License-Identifier: MIT
// The real text cut short or with single bytes changed: the loader must neither crash nor hang,
// and everything whose start tag came before the damage must load as in the whole text.

#include "support/DocumentScanner.h"
#include "support/FileBytes.h"
#include "support/ModelTree.h"
#include "support/ScriptureOutline.h"

#include "scripture/Book.h"
#include "scripture/ScriptureLoader.h"

#include <QFile>
#include <QObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <utility>

class DamagedScriptureTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void truncated_data();
    void truncated();

    void byteChanged_data();
    void byteChanged();

private:
    QStringList loadDamaged(const QByteArray &damaged, QString *treeProblem);
    // How many of the document's start tags end before `offset`.
    int tagsBefore(int offset) const;

    QTemporaryDir folder;
    QByteArray document;
    QVector<int> tagEnds; // of the document's BOOK, CHAPTER and VERSE start tags
    QStringList whole;
};

void DamagedScriptureTest::initTestCase()
{
    QVERIFY(folder.isValid());
    QFile file(QStringLiteral("://ASV.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    document = file.readAll();
    const DocumentScan scan = scanDocument(QString::fromUtf8(document), kModelTags);
    QCOMPARE(scan.end, ScanEnd::Complete);
    for (const ScannedTag &tag : scan.startTags)
        tagEnds << tag.end;

    QObject owner;
    QList<Book *> books;
    loadScripture(QStringLiteral("://ASV.xml"), &owner, books);
    whole = records(outlineOfModel(books));
    QVERIFY(whole.size() > 1000);
    QCOMPARE(whole, records(outlineOfTags(scan.startTags)));
}

QStringList DamagedScriptureTest::loadDamaged(const QByteArray &damaged, QString *treeProblem)
{
    const QString path = folder.filePath(QStringLiteral("damaged.xml"));
    if (!writeFileBytes(path, damaged))
        return {QStringLiteral("cannot write %1").arg(path)};

    QObject owner;
    QList<Book *> books;
    loadScripture(path, &owner, books);
    *treeProblem = treeMismatch(&owner, books);
    return records(outlineOfModel(books));
}

int DamagedScriptureTest::tagsBefore(int offset) const
{
    return int(std::lower_bound(tagEnds.cbegin(), tagEnds.cend(), offset) - tagEnds.cbegin());
}

void DamagedScriptureTest::truncated_data()
{
    QTest::addColumn<int>("length");

    const int size = document.size();
    QList<int> lengths = {0, 1, 21, 22, size - 1};
    // Right at the end of some start tags, and one byte short of it.
    for (int tag : {0, 1, 2, 3, 500, 31000}) {
        lengths << tagEnds.at(tag) + 1 << tagEnds.at(tag);
    }
    QRandomGenerator random(20240611);
    for (int i = 0; i < 36; ++i)
        lengths << random.bounded(size);
    for (int length : std::as_const(lengths))
        QTest::addRow("%d bytes", length) << length;
}

void DamagedScriptureTest::truncated()
{
    QFETCH(int, length);

    QString treeProblem;
    const QStringList loaded = loadDamaged(document.left(length), &treeProblem);

    QCOMPARE(treeProblem, QString());
    QCOMPARE(loaded, whole.mid(0, tagsBefore(length)));
}

void DamagedScriptureTest::byteChanged_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("mask");

    QRandomGenerator random(20240612);
    for (int i = 0; i < 64; ++i) {
        const int offset = random.bounded(document.size());
        const int mask = 1 + random.bounded(255);
        QTest::addRow("byte %d xor 0x%02x", offset, mask) << offset << mask;
    }
    // A zero byte ends the decoded text there.
    QTest::addRow("zero byte") << int(document.size() / 2)
                               << int(uchar(document.at(document.size() / 2)));
}

void DamagedScriptureTest::byteChanged()
{
    QFETCH(int, offset);
    QFETCH(int, mask);

    QByteArray damaged = document;
    damaged[offset] = char(uchar(damaged.at(offset)) ^ mask);
    QString treeProblem;
    const QStringList loaded = loadDamaged(damaged, &treeProblem);

    QCOMPARE(treeProblem, QString());
    // The tags before the damage load unchanged. The last of them may be followed by verses
    // that a damaged CHAPTER tag sends to the chapter before it, so it is left out.
    const int intact = std::max(0, tagsBefore(offset) - 1);
    QVERIFY2(loaded.size() >= intact, qPrintable(QString::number(loaded.size())));
    QCOMPARE(loaded.mid(0, intact), whole.mid(0, intact));
}

QTEST_GUILESS_MAIN(DamagedScriptureTest)
#include "DamagedScriptureTest.moc"
