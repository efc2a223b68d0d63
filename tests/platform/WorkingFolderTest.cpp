// SPDX-License-Identifier: MIT
// Where the program works when Windows starts it: the system's own folders, as Windows and its
// tools write them, send it to its executable's folder; every other folder is kept.

#include "platform/WorkingFolder.h"

#include <QtTest>

namespace {

// Feeds workingFolderFor() a table of start folders and compares the folder it picks. All paths
// are plain strings, so none of these folders has to exist. The rows come in three groups: starts
// in a system folder, which give the executable's folder; starts elsewhere, which are kept; and
// starts where one of the inputs is missing.
const QString kWindows = QStringLiteral("C:\\Windows");
// Written with a small s, while several rows below say System32, so those rows test the letter
// case along with their separators or dots.
const QString kSystem = QStringLiteral("C:\\Windows\\system32");
const QString kWow64 = QStringLiteral("C:\\Windows\\SysWOW64");
const QString kInstalled = QStringLiteral("C:\\Users\\Ann\\AppData\\Local\\Programs\\Quillmere");

} // namespace

class WorkingFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void chosenFolder_data();
    void chosenFolder();
};

void WorkingFolderTest::chosenFolder_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("systemFolders");
    QTest::addColumn<QString>("executableFolder");
    QTest::addColumn<QString>("expected");

    const QStringList system{kWindows, kSystem, kWow64};
    QTest::newRow("the system folder, as a Run value starts it")
        << kSystem << system << kInstalled << kInstalled;
    QTest::newRow("the Windows folder, as wine starts it")
        << kWindows << system << kInstalled << kInstalled;
    QTest::newRow("SysWOW64") << kWow64 << system << kInstalled << kInstalled;
    QTest::newRow("another case") << QStringLiteral("c:\\WINDOWS\\System32") << system << kInstalled
                                  << kInstalled;
    QTest::newRow("a trailing separator")
        << QStringLiteral("C:\\Windows\\System32\\") << system << kInstalled << kInstalled;
    QTest::newRow("forward slashes")
        << QStringLiteral("C:/Windows/System32") << system << kInstalled << kInstalled;
    // The dots must be resolved before comparing: Windows\Temp\..\System32 is Windows\System32.
    QTest::newRow("a way round") << QStringLiteral("C:\\Windows\\Temp\\..\\System32") << system
                                 << kInstalled << kInstalled;
    // Here the separator is on the list's side, so both sides of the comparison need the same
    // tidying.
    QTest::newRow("the system folder named with a separator at its end")
        << kSystem << QStringList{kWindows + QLatin1Char('\\'), kSystem + QLatin1Char('\\')}
        << kInstalled << kInstalled;

    QTest::newRow("the executable's own folder, as the Start menu starts it")
        << kInstalled << system << kInstalled << kInstalled;
    QTest::newRow("a folder of the user's")
        << QStringLiteral("C:\\Users\\Ann\\Documents") << system << kInstalled
        << QStringLiteral("C:\\Users\\Ann\\Documents");
    // Only the system folder itself counts, not what lies below it.
    QTest::newRow("a folder inside the system folder")
        << QStringLiteral("C:\\Windows\\System32\\drivers") << system << kInstalled
        << QStringLiteral("C:\\Windows\\System32\\drivers");
    // A bare test for a common beginning would take this for the Windows folder; whole paths must
    // be compared.
    QTest::newRow("a folder whose name begins like the Windows folder's")
        << QStringLiteral("C:\\Windows.old") << system << kInstalled
        << QStringLiteral("C:\\Windows.old");
    QTest::newRow("the drive's root")
        << QStringLiteral("C:\\") << system << kInstalled << QStringLiteral("C:\\");
    QTest::newRow("another drive's Windows folder")
        << QStringLiteral("D:\\Windows") << system << kInstalled << QStringLiteral("D:\\Windows");
    // The missing folder stands in the list as an empty string, which must not match an ordinary
    // start folder.
    QTest::newRow("no SysWOW64 on 32-bit Windows")
        << QStringLiteral("C:\\Users\\Ann") << QStringList{kWindows, kSystem, QString()}
        << kInstalled << QStringLiteral("C:\\Users\\Ann");

    // With nowhere better to go, even a system folder is kept.
    QTest::newRow("the executable's folder unknown") << kSystem << system << QString() << kSystem;
    // An unknown start stays unknown, although the executable's folder is there to be used.
    QTest::newRow("the start folder unknown") << QString() << system << kInstalled << QString();
    QTest::newRow("a Linux start, no system folders")
        << QStringLiteral("/home/ann") << QStringList{} << QStringLiteral("/usr/bin")
        << QStringLiteral("/home/ann");
}

void WorkingFolderTest::chosenFolder()
{
    QFETCH(QString, start);
    QFETCH(QStringList, systemFolders);
    QFETCH(QString, executableFolder);
    QFETCH(QString, expected);
    // Compares the exact text, so a folder that is kept must come back as it was written, with its
    // own separators and letter case.
    QCOMPARE(workingFolderFor(start, systemFolders, executableFolder), expected);
}

// No application object is created, so workingFolderFor() has to work without one.
QTEST_APPLESS_MAIN(WorkingFolderTest)
#include "WorkingFolderTest.moc"
