// SPDX-License-Identifier: MIT
// The XDG autostart entry. HOME and XDG_CONFIG_HOME point into a temporary folder for every test.
// Program paths with awkward characters must come out of the entry exactly as they went in: read
// back by the Desktop Entry rules here, and by two real launchers, GLib's `gio launch` and
// systemd's autostart generator.

#include "platform/StartAtLogon.h"
#include "app/Identity.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <utility>

namespace {

// Run by its full path, because generators are not installed in a folder that PATH names.
const QString kSystemdGenerator =
    QStringLiteral("/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator");

// Reads the variable on every call. It must already be set when the tests start, because nothing
// in this file sets it: an empty value would make entryPath() give /autostart/Quillmere.desktop.
QString configFolder()
{
    return QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
}

// The file name is spelled out here and not derived from kApplicationName, so a changed
// application name does not silently move the expected path along with it.
QString entryPath()
{
    return configFolder() + QStringLiteral("/autostart/Quillmere.desktop");
}

// Creates missing parent folders and replaces the old contents. A failing QVERIFY marks the test
// as failed but returns from this helper alone, so the calling test still runs on.
void writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), qint64(contents.size()));
}

// An Exec value read back strictly by the Desktop Entry rules: first the string escapes, then
// the argument quoting with %% for a literal %. Nothing when the value breaks a rule.
std::optional<QStringList> execArguments(const QString &value)
{
    QString unescaped;
    // First pass, string escapes. Four backslashes in the file become two here, and inside quotes
    // the second pass makes them the one backslash of the path.
    for (int i = 0; i < value.size(); ++i) {
        if (value.at(i) != QLatin1Char('\\')) {
            unescaped += value.at(i);
            continue;
        }
        // A backslash at the very end has nothing to escape, so the value is refused.
        if (++i == value.size())
            return std::nullopt;
        switch (value.at(i).unicode()) {
        case 's': unescaped += QLatin1Char(' '); break;
        case 'n': unescaped += QLatin1Char('\n'); break;
        case 't': unescaped += QLatin1Char('\t'); break;
        case 'r': unescaped += QLatin1Char('\r'); break;
        case '\\': unescaped += QLatin1Char('\\'); break;
        default: return std::nullopt;
        }
    }

    // These may not stand outside quotes. The blank is missing because it separates arguments, and
    // % because it is handled before this list is consulted.
    static const QString reserved = QStringLiteral("\t\n\"'\\><~|&;$*?#()`");
    // Inside quotes a backslash may stand before these four characters and no others.
    static const QString escapedInQuotes = QStringLiteral("\"`$\\");
    QStringList arguments;
    QString argument;
    // inArgument is kept apart from the text collected so far, so that a quoted empty string ""
    // still counts as an argument.
    bool inArgument = false, quoted = false;
    for (int i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped.at(i);
        // At the end of the value this is a null character, which equals neither % nor any
        // escapable character, so a lone trailing % or backslash is refused.
        const QChar next = i + 1 < unescaped.size() ? unescaped.at(i + 1) : QChar();
        // Tested before the quoting state, so %% becomes % both inside and outside quotes: 100%%
        // gives 100%.
        if (c == QLatin1Char('%')) {
            if (next != QLatin1Char('%'))
                return std::nullopt; // a field code: the entry has none
            argument += c;
            inArgument = true;
            ++i;
        } else if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\')) {
                if (!escapedInQuotes.contains(next) || next.isNull())
                    return std::nullopt;
                argument += next;
                ++i;
            } else {
                argument += c;
            }
        } else if (c == QLatin1Char(' ')) {
            // Several blanks in a row add no empty arguments, because inArgument is already false
            // after the first.
            if (inArgument)
                arguments << argument;
            argument.clear();
            inArgument = false;
        } else if (c == QLatin1Char('"')) {
            // The text collected so far is kept, so quoted and unquoted parts that touch form one
            // argument: a"b c"d gives ab cd.
            quoted = inArgument = true;
        } else if (reserved.contains(c)) {
            return std::nullopt;
        } else {
            argument += c;
            inArgument = true;
        }
    }
    // A quote that is never closed makes the whole value invalid.
    if (quoted)
        return std::nullopt;
    if (inArgument)
        arguments << argument;
    return arguments;
}

// An ExecStart value read back by systemd's unit file rules: words with C escapes and quotes,
// the command's prefix characters, and %% for a literal %.
std::optional<QStringList> execStartArguments(const QByteArray &value)
{
    // Words are collected as bytes, because \x escapes can spell out the single bytes of a UTF-8
    // character: \xc3\xa9 is one letter only once the word is decoded as a whole.
    QList<QByteArray> words;
    QByteArray word;
    bool inWord = false;
    // Holds the quote character that opened the quotation, or 0 outside one, so that the other
    // kind of quote inside it is taken literally.
    char quote = 0;
    for (int i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        // Escapes are handled before quotes, so they work the same inside and outside a quotation,
        // and an escaped quote does not end it.
        if (c == '\\') {
            if (++i == value.size())
                return std::nullopt;
            const char e = value.at(i);
            switch (e) {
            case '\\':
            case '"':
            case '\'': word += e; break;
            case 'n': word += '\n'; break;
            case 't': word += '\t'; break;
            case 'r': word += '\r'; break;
            case 's': word += ' '; break;
            case 'x': {
                bool ok = false;
                // Takes exactly two hex digits: \x24 gives 36, which is $. The size check catches
                // a value that ends after one digit, which toInt() alone would accept.
                const int code = value.mid(i + 1, 2).toInt(&ok, 16);
                if (!ok || value.mid(i + 1, 2).size() != 2)
                    return std::nullopt;
                word += char(code);
                i += 2;
                break;
            }
            default: return std::nullopt; // systemd ignores the escape and keeps the backslash
            }
            // An escape starts a word too, so a word made up of nothing but escapes is not lost.
            inWord = true;
        } else if (quote) {
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote)
        return std::nullopt;
    if (inWord)
        words << word;
    // An empty or missing ExecStart value ends here, so a caller cannot mistake it for a command.
    if (words.isEmpty())
        return std::nullopt;
    // Prefix characters can be combined, so they are stripped until another character comes first.
    // A path that begins with / loses nothing.
    while (!words.first().isEmpty() && QByteArray("-@:+!").contains(words.first().at(0)))
        words.first().remove(0, 1);

    QStringList arguments;
    for (const QByteArray &w : std::as_const(words)) {
        QByteArray expanded;
        for (int i = 0; i < w.size(); ++i) {
            // Specifiers are undone after the words are split. The first % of a pair is skipped
            // and the second copied, so 100%% gives 100%.
            if (w.at(i) == '%') {
                if (i + 1 == w.size() || w.at(i + 1) != '%')
                    return std::nullopt; // a specifier that would expand to something else
                ++i;
            }
            expanded += w.at(i);
        }
        arguments << QString::fromUtf8(expanded);
    }
    return arguments;
}

// Records how it was started: the number of arguments and its own path. The record is renamed into
// place, so that the marker exists only once it is whole.
const QByteArray kRecordingScript =
    "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$0\" > \"$QUILLMERE_MARKER.part\"\n"
    "mv \"$QUILLMERE_MARKER.part\" \"$QUILLMERE_MARKER\"\n";

// Polls every 20 ms and gives up after 15 seconds. The wait is needed because the started script
// may still be running when the launcher itself has exited.
bool waitForFile(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(path)) {
        if (timer.elapsed() > 15000)
            return false;
        QTest::qWait(20);
    }
    return true;
}

} // namespace

class StartAtLogonTest : public QObject
{
    Q_OBJECT

public:
    // The entry is named after the program, as main names it.
    StartAtLogonTest()
    {
        QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // the entry of the one before.
    void init();

    void registerWritesTheEntry();
    void registerReplacesAnEarlierEntry();
    void unregisterRemovesTheEntry();
    void withoutXdgConfigHomeUsesDotConfig();
    void isRegistered_data();
    void isRegistered();

    // The three path tests share one table, so a path added there is tried by the strict reader
    // and by both launchers. Each test fetches only the columns it needs.
    void entryHoldsThePathAndNothingElse_data() { addAwkwardPaths(); }
    void entryHoldsThePathAndNothingElse();
    void gioLaunchStartsThePath_data() { addAwkwardPaths(); }
    void gioLaunchStartsThePath();
    void systemdGeneratorStartsThePath_data() { addAwkwardPaths(); }
    void systemdGeneratorStartsThePath();

private:
    void addAwkwardPaths();
    QString installScript(const QString &relativePath);

    // Lives as long as the test object, so the scripts of all rows collect in it and are deleted
    // together at the end. The launcher tests install the same relative paths and overwrite each
    // other's identical scripts.
    QTemporaryDir m_programs;
};

void StartAtLogonTest::init()
{
    // The result is ignored, because the entry is usually absent and remove() then just returns
    // false.
    QFile::remove(entryPath());
}

void StartAtLogonTest::registerWritesTheEntry()
{
    // Shows that the state after registering comes from the call and not from an entry left
    // behind.
    QVERIFY(!isStartAtLogonRegistered());
    registerStartAtLogon(QStringLiteral("/opt/quillmere/bin/quillmere"));
    QVERIFY(isStartAtLogonRegistered());

    const QList<QByteArray> lines = fileBytes(entryPath()).split('\n');
    // Seven lines, each ended by a newline, split into eight parts. The empty last part, checked
    // below, proves the final newline.
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.at(0), QByteArray("[Desktop Entry]"));
    QCOMPARE(lines.at(1), QByteArray("Type=Application"));
    QCOMPARE(lines.at(2), QByteArray("Name=Quillmere"));
    QCOMPARE(lines.at(3), QByteArray("Exec=/opt/quillmere/bin/quillmere"));
    QCOMPARE(lines.at(4), QByteArray("Icon=quillmere"));
    // "Comment=" is 8 bytes long, so a larger size means that the value is not empty. The wording
    // itself is left free.
    QVERIFY(lines.at(5).startsWith("Comment=") && lines.at(5).size() > 8);
    QCOMPARE(lines.at(6), QByteArray("X-GNOME-Autostart-enabled=true"));
    QCOMPARE(lines.at(7), QByteArray());

    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // The validator is optional: without it the rest of the test still counts.
    if (!validator.isEmpty()) {
        QProcess validate;
        validate.start(validator, {entryPath()});
        QVERIFY(validate.waitForFinished(30000));
        // The output must be empty as well, because the validator can print hints and still exit
        // with 0.
        QVERIFY2(validate.exitCode() == 0 && validate.readAllStandardOutput().trimmed().isEmpty(),
                 "desktop-file-validate finds fault with the entry");
    }
}

void StartAtLogonTest::registerReplacesAnEarlierEntry()
{
    // The old entry differs in its path, has an extra argument and is switched off, so a merge
    // that kept any of these would show below.
    writeFile(entryPath(), "[Desktop Entry]\nExec=/old/place/quillmere --flag\nHidden=true\n");
    QVERIFY(!isStartAtLogonRegistered());
    registerStartAtLogon(QStringLiteral("/new/place/quillmere"));
    QVERIFY(isStartAtLogonRegistered());
    const QByteArray entry = fileBytes(entryPath());
    // The newlines on both sides tie the match to a whole line, so a --flag kept after the new
    // path would make it fail.
    QVERIFY(entry.contains("\nExec=/new/place/quillmere\n"));
    QVERIFY(!entry.contains("Hidden"));
    QVERIFY(!entry.contains("/old/place"));
    // Written through a temporary file and renamed: nothing is left beside the entry.
    QCOMPARE(
        QDir(configFolder() + QStringLiteral("/autostart")).entryList(QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("Quillmere.desktop")});
}

void StartAtLogonTest::unregisterRemovesTheEntry()
{
    registerStartAtLogon(QStringLiteral("/opt/quillmere/bin/quillmere"));
    // Without this check the test would also pass if registering had written nothing.
    QVERIFY(QFile::exists(entryPath()));
    unregisterStartAtLogon();
    QVERIFY(!QFile::exists(entryPath()));
    QVERIFY(!isStartAtLogonRegistered());
    unregisterStartAtLogon(); // absent: nothing to do, nothing goes wrong
    QVERIFY(!isStartAtLogonRegistered());
}

void StartAtLogonTest::withoutXdgConfigHomeUsesDotConfig()
{
    // The results are gathered in variables and checked after the environment is restored. A
    // failing QVERIFY returns at once, and would leave the variable unset for the tests that
    // follow.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    registerStartAtLogon(QStringLiteral("/opt/quillmere/bin/quillmere"));
    const bool registered = isStartAtLogonRegistered();
    // homePath() follows HOME, so this lies in the test's own home folder only while HOME points
    // there.
    const QString expected =
        QDir::homePath() + QStringLiteral("/.config/autostart/Quillmere.desktop");
    const bool written = QFile::exists(expected);
    // Must run while the variable is still unset, so that it looks in the same folder as the
    // registration did. It also clears away an entry that init() would not find.
    unregisterStartAtLogon();
    const bool removed = !QFile::exists(expected);
    qputenv("XDG_CONFIG_HOME", saved);

    QVERIFY(registered);
    QVERIFY(written);
    QVERIFY(removed);
}

void StartAtLogonTest::isRegistered_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("registered");

    QTest::newRow("ours") << QByteArray(
        "[Desktop Entry]\nType=Application\nExec=/usr/bin/quillmere\n")
                          << true;
    // The state depends on a command being there, not on which program it names.
    QTest::newRow("any command") << QByteArray("[Desktop Entry]\nExec=/somewhere/else --x\n")
                                 << true;
    QTest::newRow("blanks around the equals sign")
        << QByteArray("[Desktop Entry]\nExec = /usr/bin/quillmere\n") << true;
    QTest::newRow("CRLF lines") << QByteArray("[Desktop Entry]\r\nExec=/usr/bin/quillmere\r\n")
                                << true;
    QTest::newRow("no final newline")
        << QByteArray("[Desktop Entry]\nExec=/usr/bin/quillmere") << true;
    QTest::newRow("Hidden=false") << QByteArray(
        "[Desktop Entry]\nExec=/usr/bin/quillmere\nHidden=false\n")
                                  << true;
    // Hidden=true switches the entry off although its Exec is intact.
    QTest::newRow("Hidden=true") << QByteArray(
        "[Desktop Entry]\nExec=/usr/bin/quillmere\nHidden=true\n")
                                 << false;
    // The answer may not be given as soon as Exec is found, nor may a later Exec undo Hidden: the
    // order of the keys does not matter.
    QTest::newRow("Hidden before Exec")
        << QByteArray("[Desktop Entry]\nHidden=true\nExec=/usr/bin/quillmere\n") << false;
    // Keys count only in the [Desktop Entry] group, so a Hidden after the next group header has no
    // effect.
    QTest::newRow("Hidden in another group")
        << QByteArray("[Desktop Entry]\nExec=/usr/bin/quillmere\n[Desktop Action x]\nHidden=true\n")
        << true;
    QTest::newRow("empty Exec") << QByteArray("[Desktop Entry]\nType=Application\nExec=\n")
                                << false;
    QTest::newRow("blank Exec") << QByteArray("[Desktop Entry]\nExec=   \n") << false;
    QTest::newRow("no Exec") << QByteArray("[Desktop Entry]\nType=Application\nName=Quillmere\n")
                             << false;
    QTest::newRow("Exec only in another group")
        << QByteArray("[Desktop Entry]\nName=Q\n[Desktop Action x]\nExec=/usr/bin/quillmere\n")
        << false;
    QTest::newRow("Exec before any group")
        << QByteArray("Exec=/usr/bin/quillmere\n[Desktop Entry]\n") << false;
    QTest::newRow("commented Exec")
        << QByteArray("[Desktop Entry]\n# Exec=/usr/bin/quillmere\n") << false;
    // Exec[de] is a different key from Exec, so a comparison by prefix alone would get this row
    // wrong.
    QTest::newRow("localised Exec only")
        << QByteArray("[Desktop Entry]\nExec[de]=/usr/bin/quillmere\n") << false;
    // Catches a search for "Exec=" that is not tied to the start of the line.
    QTest::newRow("TryExec only") << QByteArray("[Desktop Entry]\nTryExec=/usr/bin/quillmere\n")
                                  << false;
    QTest::newRow("empty file") << QByteArray() << false;
    // The length is passed explicitly because the data begins with a zero byte, where a plain C
    // string would already end and repeat the empty file.
    QTest::newRow("binary junk") << QByteArray("\x00\xff\x01[Desk\nExec", 12) << false;
}

void StartAtLogonTest::isRegistered()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, registered);
    writeFile(entryPath(), entry);
    QCOMPARE(isStartAtLogonRegistered(), registered);
}

void StartAtLogonTest::addAwkwardPaths()
{
    QTest::addColumn<QString>("relativePath");
    // Paths that a launcher cannot start however the entry writes them, and why.
    QTest::addColumn<QString>("gioFault");
    QTest::addColumn<QString>("systemdFault");

    // An empty fault means that the launcher must start the path. Any other text marks the row as
    // an expected failure and is printed as its reason.
    const QString none;
    // Both launchers look the program up before they turn %% back into %, so a % in the path
    // cannot work: written singly it would be read as a field code.
    const QString percent = QStringLiteral("the program is looked up with %% still doubled");
    // systemd 252: the generator unescapes the path a second time after unquoting, and writes $
    // and ` with backslashes that its own unit loader does not know; that loader also refuses a
    // program path holding a quote or a control character.
    const QString backslash = QStringLiteral("the generator reads a \\ of the path as an escape");
    const QString escaped =
        QStringLiteral("the generator writes \\$ and \\`, unknown escapes to the loader");
    const QString quote = QStringLiteral("the unit loader refuses quotes in a program path");
    const QString control =
        QStringLiteral("the unit loader refuses control characters in a program path");

    QTest::newRow("plain") << "quillmere" << none << none;
    QTest::newRow("blank") << "my programs/quillmere" << none << none;
    QTest::newRow("leading blank") << " quillmere" << none << none;
    // A blank at the end survives only if it is quoted or escaped, since it would otherwise just
    // end the argument.
    QTest::newRow("trailing blank") << "quillmere " << none << none;
    QTest::newRow("tab") << "tab\there" << none << control;
    QTest::newRow("double quote") << "say \"hi\"" << none << quote;
    QTest::newRow("single quote") << "it's" << none << quote;
    QTest::newRow("dollar") << "$HOME" << none << escaped;
    // If a shell ever expanded this, a file named injected would appear in the working folder,
    // where the gio test would find it.
    QTest::newRow("command substitution") << "$(touch injected)" << none << escaped;
    QTest::newRow("backtick") << "`touch injected`" << none << escaped;
    QTest::newRow("backslash") << "back\\slash" << none << backslash;
    // A backslash followed by the letter n, not a newline. It must not turn into one when the
    // escapes are undone.
    QTest::newRow("backslash n") << "a\\nb" << none << backslash;
    QTest::newRow("backslash quote") << "a\\\"b" << none << backslash;
    // A real newline. Written unescaped, it would end the Exec line and add a Hidden=true line
    // that switches the entry off.
    QTest::newRow("newline, key") << "line\nHidden=true" << none << control;
    // Written unescaped, this would open a second group with an Exec of its own.
    QTest::newRow("newline, group") << "x\n[Desktop Entry]\nExec=/bin/false" << none << control;
    QTest::newRow("carriage return") << "cr\rHidden=true" << none << control;
    QTest::newRow("percent") << "100%" << percent << percent;
    QTest::newRow("field codes") << "%f %u %%" << percent << percent;
    QTest::newRow("semicolon") << "a;b" << none << none;
    QTest::newRow("hash") << "#not a comment" << none << none;
    QTest::newRow("leading tilde") << "~/quillmere" << none << none;
    QTest::newRow("glob") << "a*b?c[d]" << none << none;
    QTest::newRow("redirections and pipes") << "a>b<c|d&e" << none << none;
    QTest::newRow("parentheses") << "(x)" << none << none;
    QTest::newRow("equals sign") << "Exec=x" << none << none;
    QTest::newRow("group header") << "[Desktop Entry]" << none << none;
    QTest::newRow("leading dash") << "-quillmere" << none << none;
    QTest::newRow("unicode") << QString::fromUtf8(
        "Psalm 23 \xe2\x9c\x9d J\xc3\xa9r\xc3\xb4me/quillmere")
                             << none << none;
    // Combines several of the characters above, to catch escapes that work alone but disturb each
    // other. More than one systemd fault applies, and the row names just one.
    QTest::newRow("everything but %") << "$x `y` \"z\" 'w' \\v ;#~" << none << backslash;
}

// Returns an empty string on failure, which callers must check: QVERIFY returns without a value
// and so cannot be used here.
QString StartAtLogonTest::installScript(const QString &relativePath)
{
    const QString path = m_programs.path() + QStringLiteral("/programs/") + relativePath;
    // Some rows contain slashes and need folders of their own. For "my programs/quillmere" this
    // creates the folder "my programs".
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly)
        || script.write(kRecordingScript) != kRecordingScript.size())
        return QString();
    // Writes out what is still buffered, so the script is complete before a launcher runs it.
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

void StartAtLogonTest::entryHoldsThePathAndNothingElse()
{
    QFETCH(QString, relativePath);
    // Nothing is started in this test, so the path is mere text and no program has to be there.
    const QString path = QStringLiteral("/opt/") + relativePath;
    registerStartAtLogon(path);
    QVERIFY(isStartAtLogonRegistered());

    const QList<QByteArray> lines = fileBytes(entryPath()).split('\n');
    // A newline of the path that reached the file unescaped would raise this count.
    QCOMPARE(lines.size(), 8);
    const QList<QByteArray> keys = {"Type", "Name",    "Exec",
                                    "Icon", "Comment", "X-GNOME-Autostart-enabled"};
    QCOMPARE(lines.at(0), QByteArray("[Desktop Entry]"));
    for (int i = 0; i < keys.size(); ++i)
        QVERIFY2(lines.at(i + 1).startsWith(keys.at(i) + '='), lines.at(i + 1).constData());
    QCOMPARE(lines.at(7), QByteArray());

    const QString exec = QString::fromUtf8(lines.at(3).mid(int(qstrlen("Exec="))));
    const std::optional<QStringList> arguments = execArguments(exec);
    QVERIFY2(arguments.has_value(), qPrintable(exec));
    // Exactly one argument: the path was neither split at a blank nor followed by anything else.
    QCOMPARE(*arguments, QStringList{path});
}

void StartAtLogonTest::gioLaunchStartsThePath()
{
    QFETCH(QString, relativePath);
    QFETCH(QString, gioFault);
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        QSKIP("gio (libglib2.0-bin) is not installed");

    const QString program = installScript(relativePath);
    QVERIFY(!program.isEmpty());
    registerStartAtLogon(program);
    // A new folder for each row, so a marker from an earlier row cannot be taken for this one's.
    QTemporaryDir workingFolder;
    const QString marker = workingFolder.filePath(QStringLiteral("marker"));

    QProcess launch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The script learns from this variable where to write. It reaches the script because a
    // launched program inherits the launcher's environment.
    environment.insert(QStringLiteral("QUILLMERE_MARKER"), marker);
    launch.setProcessEnvironment(environment);
    // A command hidden in the path, such as touch injected, would leave its file here.
    launch.setWorkingDirectory(workingFolder.path());
    launch.start(gio, {QStringLiteral("launch"), entryPath()});
    QVERIFY(launch.waitForFinished(30000));
    // When gio reports an error the marker is not waited for, which spares those rows the 15
    // seconds.
    const bool launched = launch.exitCode() == 0 && waitForFile(marker);
    // Must come before the check it applies to. Abort ends the row there, because the comparisons
    // below need a marker. Should the launcher start such a path after all, Qt Test reports an
    // unexpected pass, and the table has to be updated.
    if (!gioFault.isEmpty())
        QEXPECT_FAIL("", qPrintable(gioFault), Abort);
    QVERIFY2(launched, launch.readAllStandardError().constData());
    // The script writes its argument count and its own path, so "0|" shows that the launcher
    // passed nothing extra.
    QCOMPARE(QString::fromUtf8(fileBytes(marker)), QStringLiteral("0|") + program);
    // Nothing in the path ran as a command of its own.
    QCOMPARE(QDir(workingFolder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("marker")});
}

void StartAtLogonTest::systemdGeneratorStartsThePath()
{
    QFETCH(QString, relativePath);
    QFETCH(QString, systemdFault);
    if (!QFileInfo(kSystemdGenerator).isExecutable())
        QSKIP("systemd's autostart generator (systemd) is not installed");
    // Optional: without this tool the unit is judged by its ExecStart line alone.
    const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));

    const QString program = installScript(relativePath);
    QVERIFY(!program.isEmpty());
    registerStartAtLogon(program);
    QTemporaryDir output;
    // Stays empty and stands in for the system-wide configuration, so that the autostart entries
    // of the machine do not take part.
    QTemporaryDir noSystemEntries;

    QProcess generator;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), noSystemEntries.path());
    // Debug messages go into the report, where they can show why the generator passed over an
    // entry.
    environment.insert(QStringLiteral("SYSTEMD_LOG_LEVEL"), QStringLiteral("debug"));
    generator.setProcessEnvironment(environment);
    // A generator expects three output folders, for normal, early and late units. One folder
    // serves for all three here.
    generator.start(kSystemdGenerator, {output.path(), output.path(), output.path()});
    QVERIFY(generator.waitForFinished(30000));
    QCOMPARE(generator.exitCode(), 0);
    const QByteArray generatorLog = generator.readAllStandardError();

    // What systemd would run: the unit's ExecStart, and whether systemd's own loader takes it.
    const QString unit = output.filePath(QStringLiteral("app-Quillmere@autostart.service"));
    const QByteArray unitText = fileBytes(unit);
    QByteArray execStart;
    for (const QByteArray &line : unitText.split('\n')) {
        // The equals sign keeps out keys such as ExecStartPre. Without a matching line the value
        // stays empty, and execStartArguments() then returns nothing.
        if (line.startsWith("ExecStart="))
            execStart = line.mid(int(qstrlen("ExecStart=")));
    }
    const std::optional<QStringList> arguments = execStartArguments(execStart);
    QByteArray verifyLog;
    // True from the start, so a missing systemd-analyze does not count against the path. If no
    // unit was written, the missing arguments already make the result false.
    bool loaderTakesIt = true;
    if (!analyze.isEmpty() && !unitText.isEmpty()) {
        QProcess verify;
        verify.setProcessChannelMode(QProcess::MergedChannels);
        // --man=no: the unit names a man page, and a machine without man-db would fail on that.
        verify.start(
            analyze,
            {QStringLiteral("verify"), QStringLiteral("--user"), QStringLiteral("--man=no"), unit});
        QVERIFY(verify.waitForFinished(30000));
        loaderTakesIt = verify.exitCode() == 0;
        verifyLog = verify.readAll();
    }
    // The command must be the program path alone, with no arguments, and the loader must accept
    // the unit.
    const bool starts = arguments && *arguments == QStringList{program} && loaderTakesIt;
    const QByteArray report = "ExecStart=" + execStart + "\n" + generatorLog + verifyLog;

    // Continue is enough here, because only one check follows. An unexpected pass is reported as a
    // failure here too.
    if (!systemdFault.isEmpty())
        QEXPECT_FAIL("", qPrintable(systemdFault), Continue);
    QVERIFY2(starts, report.constData());
}

QTEST_GUILESS_MAIN(StartAtLogonTest)
#include "StartAtLogonTest.moc"
