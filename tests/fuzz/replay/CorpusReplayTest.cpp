// SPDX-License-Identifier: MIT
#include "../FuzzChecks.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// Each fuzz target's seeds and every input that once found a fault, through the same checks
// the fuzz targets run.
class CorpusReplayTest : public QObject
{
    Q_OBJECT

private slots:
    void dailyLog_data() { addCorpus(QStringLiteral("fuzz_daily_log")); }
    void dailyLog() { replay(checkDailyLog); }
    void scriptureLoader_data() { addCorpus(QStringLiteral("fuzz_scripture_loader")); }
    void scriptureLoader() { replay(checkScriptureLoader); }
    void elfNote_data() { addCorpus(QStringLiteral("fuzz_elf_note")); }
    void elfNote() { replay(checkElfNote); }

private:
    static void addCorpus(const QString &target)
    {
        QTest::addColumn<QString>("path");
        const QFileInfoList files = QDir(QStringLiteral(FUZZ_CORPUS_DIR "/") + target)
                                        .entryInfoList(QDir::Files, QDir::Name);
        // A missing or empty folder must not pass as a replay of nothing.
        if (files.isEmpty())
            QTest::newRow(qPrintable(target + QStringLiteral(" has no corpus"))) << QString();
        for (const QFileInfo &file : files)
            QTest::newRow(qPrintable(file.fileName())) << file.absoluteFilePath();
    }

    static void replay(QString (*check)(const QByteArray &))
    {
        QFETCH(QString, path);
        QVERIFY2(!path.isEmpty(), "the corpus folder is missing or empty");
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
        const QString failure = check(file.readAll());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(CorpusReplayTest)
#include "CorpusReplayTest.moc"
