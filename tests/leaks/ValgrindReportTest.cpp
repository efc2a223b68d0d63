// SPDX-License-Identifier: MIT
// The leak check's reading of memcheck's XML and its split between the project's blocks and the
// libraries' ones, on small reports shaped like real ones.

#include "ValgrindReport.h"

#include <QtTest>

namespace {

// A source folder and a build folder, because isProjectFrame accepts a frame by either its source
// or its binary.
const QStringList kProject{QStringLiteral("/src/quillmere"), QStringLiteral("/build/quillmere")};

// One frame as "object|function|folder".
QByteArray frameXml(const QString &description)
{
    // Parts are read with value(), so a description with fewer bars gives empty parts instead of
    // an index out of range.
    const QStringList parts = description.split(QLatin1Char('|'));
    QByteArray xml = "<frame><ip>0x1</ip><obj>" + parts.value(0).toUtf8() + "</obj>";
    // Function names hold "<", ">" and "&", as in "QList<Book*>::append(Book* const&)", and would
    // break the XML unescaped. An empty name leaves the element out, like a frame without symbols.
    if (!parts.value(1).isEmpty())
        xml += "<fn>" + parts.value(1).toHtmlEscaped().toUtf8() + "</fn>";
    if (!parts.value(2).isEmpty())
        xml += "<dir>" + parts.value(2).toUtf8() + "</dir><file>f.cpp</file><line>7</line>";
    return xml + "</frame>";
}

// The byte count matters for leak kinds alone; other kinds get the plain "what" form, so both of
// readError's branches are exercised.
QByteArray errorXml(const QString &kind, const QList<QStringList> &stacks, qint64 bytes = 40)
{
    QByteArray xml = "<error><unique>0x1</unique><tid>1</tid><kind>" + kind.toUtf8() + "</kind>";
    if (kind.startsWith(QLatin1String("Leak_")))
        xml += "<xwhat><text>" + QByteArray::number(bytes) + " bytes lost</text><leakedbytes>"
            + QByteArray::number(bytes) + "</leakedbytes><leakedblocks>1</leakedblocks></xwhat>";
    else
        xml += "<what>Invalid read of size 4</what>";
    for (const QStringList &stack : stacks) {
        xml += "<stack>";
        for (const QString &frame : stack)
            xml += frameXml(frame);
        xml += "</stack>";
    }
    return xml + "</error>";
}

// Surrounds the errors with other elements that the reader has to skip on its way through the
// root.
QByteArray reportXml(const QByteArray &errors)
{
    return "<?xml version=\"1.0\"?>\n<valgrindoutput><protocolversion>4</protocolversion>"
           "<protocoltool>memcheck</protocoltool><status><state>FINISHED</state></status>"
        + errors + "<errorcounts></errorcounts><suppcounts></suppcounts></valgrindoutput>";
}

// value(0) yields a default error when nothing was read, so leakOwner's comparison of the kind
// fails instead of the test crashing.
ValgrindError onlyError(const QByteArray &xml)
{
    const ValgrindReport report = readValgrindReport(reportXml(xml));
    return report.errors.value(0);
}

// Frames as memcheck gives them: the project's with their source folder, the libraries' without.
QString projectFrame(const QString &function, const QString &folder = QStringLiteral("ui"),
                     const QString &binary = QStringLiteral("app/quillmere"))
{
    // A folder starting with a slash is taken as it stands. This lets a row put the source outside
    // the project while the binary stays inside it; "ui" becomes "/src/quillmere/ui".
    const QString source =
        folder.startsWith(QLatin1Char('/')) ? folder : QStringLiteral("/src/quillmere/") + folder;
    return QStringLiteral("/build/quillmere/%1|%2|%3").arg(binary, function, source);
}

QString libraryFrame(const QString &library, const QString &function = QString())
{
    // The last bar ends in an empty folder, so only the object can decide whose frame it is.
    return QStringLiteral("/usr/lib/x86_64-linux-gnu/%1|%2|").arg(library, function);
}

// The object path contains "/vgpreload_", which is enough for isAllocatorFrame to step over this
// frame and the next one.
const QString kNew = QStringLiteral(
    "/usr/libexec/valgrind/vgpreload_memcheck-amd64-linux.so|operator new(unsigned long)|");
const QString kMalloc =
    QStringLiteral("/usr/libexec/valgrind/vgpreload_memcheck-amd64-linux.so|malloc|");
const QString kMain = projectFrame(QStringLiteral("main"), QStringLiteral("app"));
const QString kDefinite = QStringLiteral("Leak_DefinitelyLost");

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the slot
// it is named after. Rename such pairs together.
class ValgrindReportTest : public QObject
{
    Q_OBJECT

private slots:
    void readsErrorsAndFrames();
    void refusesBrokenOutput_data();
    void refusesBrokenOutput();
    void leakOwner_data();
    void leakOwner();
    void memoryErrorOwner_data();
    void memoryErrorOwner();
};

void ValgrindReportTest::readsErrorsAndFrames()
{
    const QString constructor = projectFrame(QStringLiteral("MainWindow::MainWindow(QWidget*)"));
    // A leak with one stack of three frames, then a memory error with two stacks, to show that
    // neither error's contents spill into the other.
    const ValgrindReport report = readValgrindReport(
        reportXml(errorXml(kDefinite, {{kNew, constructor, kMain}}, 96)
                  + errorXml(QStringLiteral("InvalidRead"), {{kMain}, {kMalloc, kMain}})));
    QVERIFY(report.complete);
    // A failing check returns from the test, so the size checks guard the at() calls that follow
    // them.
    QCOMPARE(report.errors.size(), 2);
    const ValgrindError &leak = report.errors.at(0);
    QCOMPARE(leak.kind, kDefinite);
    QCOMPARE(leak.leakedBytes, qint64(96));
    QCOMPARE(leak.stacks.size(), 1);
    QCOMPARE(leak.stacks.at(0).size(), 3);
    QCOMPARE(leak.stacks.at(0).at(1).function, QStringLiteral("MainWindow::MainWindow(QWidget*)"));
    QCOMPARE(leak.stacks.at(0).at(1).object, QStringLiteral("/build/quillmere/app/quillmere"));
    QCOMPARE(leak.stacks.at(0).at(1).folder, QStringLiteral("/src/quillmere/ui"));
    // The fixed line number that frameXml writes for frames with a folder.
    QCOMPARE(leak.stacks.at(0).at(1).line, 7);
    QCOMPARE(report.errors.at(1).stacks.size(), 2);
}

void ValgrindReportTest::refusesBrokenOutput_data()
{
    QTest::addColumn<QByteArray>("xml");
    // A valid report, so that the first two rows fail because of the cut and nothing else.
    const QByteArray whole = reportXml(errorXml(kDefinite, {{kNew, kMain}}));
    QTest::newRow("cut off inside an error") << whole.left(whole.indexOf("</stack>"));
    // The one error is whole here and just the root element stays open. Without the check of the
    // reader's error state this would pass for a complete report.
    QTest::newRow("cut off before the end") << whole.left(whole.indexOf("<errorcounts>"));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text output") << QByteArray("==12== Memcheck, a memory error detector\n");
}

void ValgrindReportTest::refusesBrokenOutput()
{
    QFETCH(QByteArray, xml);
    // The errors read before the break are deliberately left out of the check; a caller has to
    // look at complete first.
    QVERIFY(!readValgrindReport(xml).complete);
}

void ValgrindReportTest::leakOwner_data()
{
    // Stacks run from the innermost frame outwards, and the last column is what isProjectLeak
    // should answer.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("stack");
    QTest::addColumn<bool>("project");

    const QString core = QStringLiteral("libQt5Core.so.5");
    const QString gui = QStringLiteral("libQt5Gui.so.5");
    QTest::newRow("new in the project's code")
        << kDefinite
        << QStringList{kNew, projectFrame(QStringLiteral("MainWindow::MainWindow(QWidget*)")),
                       kMain}
        << true;
    // The generated header lies under the build folder, so the second entry of kProject covers its
    // source as well as its binary.
    QTest::newRow("new in a form's generated code")
        << kDefinite
        << QStringList{kNew,
                       projectFrame(
                           QStringLiteral("Ui_MainWindow::setupUi(QMainWindow*)"),
                           QStringLiteral("/build/quillmere/ui/quillmere_core_autogen/include")),
                       kMain}
        << true;
    // The source folder is Qt's, so the binary's path alone makes this frame the project's.
    QTest::newRow("Qt template inlined into the project's binary")
        << kDefinite
        << QStringList{kMalloc,
                       projectFrame(QStringLiteral("QList<Book*>::append(Book* const&)"),
                                    QStringLiteral("/usr/include/x86_64-linux-gnu/qt5/QtCore"),
                                    QStringLiteral("tests/leaks/test_program_walk")),
                       kMain}
        << true;
    // The plugin's frame has no function name, so it is neither allocator nor constructor and ends
    // the search before main.
    QTest::newRow("the platform plugin's screen, reached from main")
        << kDefinite
        << QStringList{kNew, libraryFrame(QStringLiteral("qt5/plugins/platforms/libqoffscreen.so")),
                       libraryFrame(
                           gui,
                           QStringLiteral("QGuiApplicationPrivate::createPlatformIntegration()")),
                       kMain}
        << false;
    // QArrayData::allocate is an ordinary library function to the check, although it allocates, so
    // the project's caller behind it is not reached.
    QTest::newRow("a library's own buffer, reached from the project's code")
        << kDefinite
        << QStringList{kMalloc,
                       libraryFrame(core, QStringLiteral("QArrayData::allocate(unsigned long)")),
                       projectFrame(QStringLiteral("loadScripture(QString const&, QObject*)"),
                                    QStringLiteral("scripture")),
                       kMain}
        << false;
    // The walk skips operator new, then QObject's constructor, and finds Verse's constructor in
    // the project.
    QTest::newRow("a Qt base class's data, for the project's object")
        << kDefinite
        << QStringList{kNew, libraryFrame(core, QStringLiteral("QObject::QObject(QObject*)")),
                       projectFrame(QStringLiteral("Verse::Verse(QString, QString, QObject*)"),
                                    QStringLiteral("scripture")),
                       kMain}
        << true;
    // QScreen's constructor is skipped too, but the next frame is a plain library function and
    // settles it.
    QTest::newRow("a Qt object that Qt makes for itself")
        << kDefinite
        << QStringList{kNew,
                       libraryFrame(gui, QStringLiteral("QScreen::QScreen(QPlatformScreen*)")),
                       libraryFrame(gui,
                                    QStringLiteral("QWindowSystemInterface::handleScreenAdded()")),
                       kMain}
        << false;
    QTest::newRow("a library's destructor is no constructor")
        << kDefinite
        << QStringList{kNew, libraryFrame(core, QStringLiteral("QObject::~QObject()")), kMain}
        << false;
    // The kind is checked before the stack, so main right behind the allocator makes no
    // difference.
    QTest::newRow("possibly lost in the project's code")
        << QStringLiteral("Leak_PossiblyLost") << QStringList{kNew, kMain} << false;
    // Fails if liesIn compares bare prefixes without the slash.
    QTest::newRow("a folder that only begins like the project's")
        << kDefinite
        << QStringList{kNew, QStringLiteral("/src/quillmere-old/a.out|f()|/src/quillmere-old")}
        << false;
    // The loop runs out of frames without finding an owner, and the answer is then no.
    QTest::newRow("no frame past the allocator") << kDefinite << QStringList{kNew} << false;
}

void ValgrindReportTest::leakOwner()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, stack);
    QFETCH(bool, project);
    const ValgrindError error = onlyError(errorXml(kind, {stack}));
    QCOMPARE(error.kind, kind);
    QCOMPARE(isProjectLeak(error, kProject), project);
    // Holds for every row, whoever owns the block, because the two checks must not count one error
    // twice.
    QVERIFY(!isProjectMemoryError(error, kProject));
}

void ValgrindReportTest::memoryErrorOwner_data()
{
    // A list of stacks, unlike the leak table, since a memory error may carry several.
    QTest::addColumn<QList<QStringList>>("stacks");
    QTest::addColumn<bool>("project");

    const QString library =
        libraryFrame(QStringLiteral("libfontconfig.so.1"), QStringLiteral("FcConfigParse"));
    QTest::newRow("in the project's code") << QList<QStringList>{{kMain}} << true;
    // The first stack holds only the library; the project appears in the second, so a search of
    // the first alone would miss it.
    QTest::newRow("freed by the project's code")
        << QList<QStringList>{{library}, {kMalloc, kMain}} << true;
    QTest::newRow("inside a library") << QList<QStringList>{{library, library}} << false;
}

void ValgrindReportTest::memoryErrorOwner()
{
    QFETCH(QList<QStringList>, stacks);
    QFETCH(bool, project);
    const ValgrindError error = onlyError(errorXml(QStringLiteral("InvalidRead"), stacks));
    QCOMPARE(isProjectMemoryError(error, kProject), project);
    // Even with main innermost, an invalid read must not pass for a leak.
    QVERIFY(!isProjectLeak(error, kProject));
}

// Starts a QCoreApplication without a GUI, so the test needs no display.
QTEST_GUILESS_MAIN(ValgrindReportTest)
#include "ValgrindReportTest.moc"
