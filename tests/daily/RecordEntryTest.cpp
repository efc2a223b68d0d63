// SPDX-License-Identifier: MIT
#include "daily/ShownVerseLog.h"

#include <QtTest>

// Runs recordEntry() over a table of old logs and compares the whole resulting text. In every row
// the new entry comes first and the old log counts as items between semicolons, cut so that at
// most 30 items remain. An empty item, such as the one after a final separator, takes a place like
// an entry, which decides whether the result still ends in a separator.
class RecordEntryTest : public QObject
{
    Q_OBJECT

private slots:
    void records_data();
    void records();
};

// Handed to recordEntry() as the date, so no row depends on the clock.
static const QString today = QStringLiteral("24.03.07");
static const QString newEntry = QStringLiteral("3,1,2,24.03.07");

// count distinct entries of earlier quits, newest first.
static QStringList olderEntries(int count)
{
    QStringList entries;
    // The running first number keeps the entries distinct and makes olderEntries(29) the start of
    // olderEntries(30), so expected texts can be built from shorter lists.
    for (int i = 0; i < count; ++i)
        entries << QStringLiteral("%1,0,%2,24.03.06").arg(i).arg(i % 7);
    return entries;
}

void RecordEntryTest::records_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QList<int>>("position");
    QTest::addColumn<QString>("after");

    const QList<int> p = {3, 1, 2};

    QTest::newRow("no file or an empty file") << QString() << p << newEntry + ";";
    QTest::newRow("positions from 0")
        << QString() << QList<int>{0, 0, 0} << QStringLiteral("0,0,0,24.03.07;");
    QTest::newRow("one entry with a final separator")
        << olderEntries(1).join(';') + ";" << p << newEntry + ";" + olderEntries(1).join(';') + ";";
    QTest::newRow("28 entries with a final separator give 29") << olderEntries(28).join(';')
            + ";" << p << newEntry + ";" + olderEntries(28).join(';') + ";";
    // 29 entries and the empty item make 30; the new entry makes 31, so the empty one falls off
    // and the final separator with it.
    QTest::newRow("29 entries with a final separator give 30 and none")
        << olderEntries(29).join(';') + ";" << p << newEntry + ";" + olderEntries(29).join(';');
    QTest::newRow("30 entries stay 30 with the oldest gone")
        << olderEntries(30).join(';') << p << newEntry + ";" + olderEntries(29).join(';');
    QTest::newRow("a second quit on the same day")
        << newEntry + ";" << p << newEntry + ";" + newEntry + ";";
    QTest::newRow("foreign text without a separator becomes a second item")
        << QStringLiteral("hello") << p << newEntry + ";hello";
    QTest::newRow("a line break after the last entry stays in the last item")
        << olderEntries(1).join(';') + ";\n"
        << p << newEntry + ";" + olderEntries(1).join(';') + ";\n";
    // 40 separators enclose 41 empty items; 29 of them stay, each behind one separator.
    QTest::newRow("empty items count")
        << QString(40, QLatin1Char(';')) << p << newEntry + QString(29, QLatin1Char(';'));
    QTest::newRow("foreign characters are carried along")
        << QStringLiteral("\u00e9,\u4e2d;") << p << newEntry + QStringLiteral(";\u00e9,\u4e2d;");
    QTest::newRow("a huge log is cut to 30 items")
        << olderEntries(100000).join(';') << p << newEntry + ";" + olderEntries(29).join(';');
}

void RecordEntryTest::records()
{
    QFETCH(QString, before);
    QFETCH(QList<int>, position);
    QFETCH(QString, after);
    QCOMPARE(recordEntry(before, {position.at(0), position.at(1), position.at(2)}, today), after);
}

QTEST_GUILESS_MAIN(RecordEntryTest)
#include "RecordEntryTest.moc"
