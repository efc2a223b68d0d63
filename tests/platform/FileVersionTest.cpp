// SPDX-License-Identifier: MIT
// This test executable is linked with the package note of version 3.0.12.7, as the program is
// with its own version; the probe executable has no note.

#include "support/FileBytes.h"

#include "platform/FileVersion.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <string>

namespace {

bool readVersion(const QString &path, QString &version)
{
    // Kept in a variable because c_str() points into it and must stay valid during the call.
    const std::wstring widePath = path.toStdWString();
    unsigned major = 99, minor = 99, build = 99, revision = 99;
    const bool found = readFileVersion(widePath.c_str(), major, minor, build, revision);
    version = QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(build).arg(revision);
    return found;
}

QByteArray ownNotePayload()
{
    // Must match the linked note byte for byte, since it is searched for in the executable and in
    // readelf's output.
    return QByteArrayLiteral("{\"type\":\"deb\",\"name\":\"quillmere\",\"version\":\"3.0.12.7\"}");
}

} // namespace

class FileVersionTest : public QObject
{
    Q_OBJECT

private slots:
    void readsItsOwnVersion();
    void strippedCopyKeepsTheVersion();
    void readelfShowsTheNote();
    void executableWithoutNoteGivesFalse();
    void unreadableFilesGiveFalse_data();
    void unreadableFilesGiveFalse();

private:
    // Shared by the tests that write files, so their file names must differ; it is deleted along
    // with the test object.
    QTemporaryDir m_folder;
};

void FileVersionTest::readsItsOwnVersion()
{
    QString version;
    QVERIFY(readVersion(QCoreApplication::applicationFilePath(), version));
    QCOMPARE(version, QStringLiteral("3.0.12.7"));
}

void FileVersionTest::strippedCopyKeepsTheVersion()
{
    // Debian's packaging strips executables; the note is in a loaded segment and must survive.
    const QString strip = QStandardPaths::findExecutable(QStringLiteral("strip"));
    // A machine without binutils skips the test instead of failing it.
    if (strip.isEmpty())
        QSKIP("strip (binutils) is not installed");
    const QString copy = m_folder.filePath(QStringLiteral("stripped"));
    // execute() gives a negative number when the tool cannot start or crashes, so 0 means it ran
    // and succeeded. The -o option matters: without it strip would rewrite the running test's own
    // file.
    QCOMPARE(QProcess::execute(strip,
                               {QStringLiteral("--strip-all"), QStringLiteral("-o"), copy,
                                QCoreApplication::applicationFilePath()}),
             0);
    QString version;
    QVERIFY(readVersion(copy, version));
    QCOMPARE(version, QStringLiteral("3.0.12.7"));
}

void FileVersionTest::readelfShowsTheNote()
{
    const QString readelf = QStandardPaths::findExecutable(QStringLiteral("readelf"));
    if (readelf.isEmpty())
        QSKIP("readelf (binutils) is not installed");
    QProcess process;
    process.start(readelf, {QStringLiteral("--notes"), QCoreApplication::applicationFilePath()});
    // Also fails when readelf never started, so the exit code below belongs to a finished run.
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QByteArray output = process.readAllStandardOutput();
    // An independent reader confirms that the note is well formed. On failure the whole output is
    // shown.
    QVERIFY2(output.contains("Packaging Metadata: " + ownNotePayload()), output.constData());
}

void FileVersionTest::executableWithoutNoteGivesFalse()
{
    QString version;
    // The probe is a sound executable, so this covers a missing note rather than a broken file.
    QVERIFY(!readVersion(QStringLiteral(QUILLMERE_PROBE), version));
    QCOMPARE(version, QStringLiteral("99.99.99.99"));
}

void FileVersionTest::unreadableFilesGiveFalse_data()
{
    QTest::addColumn<QString>("path");

    QFile self(QCoreApplication::applicationFilePath());
    QVERIFY(self.open(QIODevice::ReadOnly));
    const QByteArray executable = self.readAll();
    // indexOf() takes the first match. ownNotePayload()'s literal is part of this executable too,
    // so the cuts below fall in the note only if it comes first in the file.
    const int noteEnd = executable.indexOf(ownNotePayload()) + ownNotePayload().size();
    // A failed search gives -1, which makes noteEnd one less than the payload's size, so this
    // check catches it.
    QVERIFY(noteEnd > ownNotePayload().size());

    // A row without its file would test the wrong thing, so a failed write ends the whole run.
    const auto file = [this](const char *name, const QByteArray &contents) {
        const QString path = m_folder.filePath(QString::fromLatin1(name));
        if (!writeFileBytes(path, contents))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    };
    QTest::newRow("missing") << m_folder.filePath(QStringLiteral("missing"));
    // A folder exists and has a path, yet has no bytes to read as a file.
    QTest::newRow("folder") << m_folder.path();
    QTest::newRow("empty") << file("empty", QByteArray());
    QTest::newRow("text") << file("text", "#!/bin/sh\nexit 0\n");
    QByteArray garbage(100000, '\0');
    // A fixed formula gives the same bytes on each run: 13, then 7932 % 251 = 151, and so on. The
    // largest product, about 792 million, fits an int.
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919 + 13) % 251);
    QTest::newRow("garbage") << file("garbage", garbage);
    // The start claims a 64-bit little-endian file, so the table offset and counts are then taken
    // from the garbage.
    QTest::newRow("garbage behind an ELF magic") << file("elf-garbage",
                                                         "\x7f"
                                                         "ELF\x02\x01\x01"
                                                             + garbage);
    QTest::newRow("cut inside the ELF header") << file("cut-header", executable.left(40));
    // Ends exactly where the payload would begin.
    QTest::newRow("cut before the payload")
        << file("cut-payload", executable.left(noteEnd - ownNotePayload().size()));
    // noteEnd lies just after the closing brace, so this cut drops the brace and all that follows.
    QTest::newRow("cut inside the note") << file("cut-note", executable.left(noteEnd - 1));
}

void FileVersionTest::unreadableFilesGiveFalse()
{
    QFETCH(QString, path);
    QString version;
    QVERIFY(!readVersion(path, version));
    QCOMPARE(version, QStringLiteral("99.99.99.99"));
}

// Creates a QCoreApplication without a GUI, which applicationFilePath() needs.
QTEST_GUILESS_MAIN(FileVersionTest)
#include "FileVersionTest.moc"
