// SPDX-License-Identifier: MIT
// The exact Exec values for the characters that each layer of the Desktop Entry rules treats
// specially. Whether real launchers agree is StartAtLogonTest's business.

#include "platform/DesktopExec.h"

#include <QtTest>

class DesktopExecTest : public QObject
{
    Q_OBJECT

private slots:
    void quote_data();
    void quote();
};

void DesktopExecTest::quote_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("exec");

    // With nothing special in the path, the value stays free of quotes.
    QTest::newRow("plain") << "/usr/bin/quillmere"
                           << "/usr/bin/quillmere";
    QTest::newRow("dots, dashes, equals") << "/opt/q-1.0/a=b,c+d@e"
                                          << "/opt/q-1.0/a=b,c+d@e";
    // The accented letters are spelled as UTF-8 bytes, so the row does not depend on how the
    // compiler reads this source file.
    QTest::newRow("unicode") << QString::fromUtf8("/opt/J\xc3\xa9r\xc3\xb4me/q")
                             << QString::fromUtf8("/opt/J\xc3\xa9r\xc3\xb4me/q");
    // A blank is enough to put the whole path in quotes, not just the part around it.
    QTest::newRow("blank") << "/opt/my app/q"
                           << "\"/opt/my app/q\"";
    QTest::newRow("single quote") << "/opt/it's/q"
                                  << "\"/opt/it's/q\"";
    QTest::newRow("tilde") << "/opt/~q"
                           << "\"/opt/~q\"";
    QTest::newRow("shell characters") << "/opt/a>b<c|d&e;f*g?h#i(j)"
                                      << "\"/opt/a>b<c|d&e;f*g?h#i(j)\"";
    // Inside quotes " ` $ \ take a backslash, which the string layer then doubles.
    QTest::newRow("double quote") << "/opt/a\"b"
                                  << "\"/opt/a\\\\\"b\"";
    QTest::newRow("backtick") << "/opt/a`b"
                              << "\"/opt/a\\\\`b\"";
    QTest::newRow("dollar") << "/opt/$HOME"
                            << "\"/opt/\\\\$HOME\"";
    // One backslash becomes two inside the quotes, and the string layer doubles those to four. The
    // literal shows eight because C++ escapes each again.
    QTest::newRow("backslash") << "/opt/a\\b"
                               << "\"/opt/a\\\\\\\\b\"";
    // Control characters pass through the string layer alone: the newline turns into a single
    // backslash and an "n", here and likewise for tab and carriage return.
    QTest::newRow("newline") << "/opt/a\nb"
                             << "\"/opt/a\\nb\"";
    QTest::newRow("tab") << "/opt/a\tb"
                         << "\"/opt/a\\tb\"";
    QTest::newRow("carriage return") << "/opt/a\rb"
                                     << "\"/opt/a\\rb\"";
    // A percent sign is doubled but does not call for quotes by itself.
    QTest::newRow("percent") << "/opt/100%/q"
                             << "/opt/100%%/q";
    // Undoubled, "%f" would be read as a field code and replaced by a file name.
    QTest::newRow("percent in quotes") << "/opt/100 %f"
                                       << "\"/opt/100 %%f\"";
    // An empty path stays empty and does not become a pair of quotes.
    QTest::newRow("empty") << ""
                           << "";
}

void DesktopExecTest::quote()
{
    QFETCH(QString, path);
    QFETCH(QString, exec);
    QCOMPARE(desktopExecQuote(path), exec);
}

// Quoting works on strings alone, so no application object is created.
QTEST_APPLESS_MAIN(DesktopExecTest)
#include "DesktopExecTest.moc"
