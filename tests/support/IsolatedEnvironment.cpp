// SPDX-License-Identifier: MIT
// Linked into every test: before main runs, HOME and the XDG folders move to a fresh temporary
// folder, so no test can read or write the real user's settings, autostart entries or lock file.
// Widgets run on the offscreen platform unless a test asks for another one. A child process that
// a test starts keeps its parent's folder, which the parent removes, so a killed child leaves
// nothing behind and shares its parent's settings and lock file.

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>
#include <sys/stat.h>

namespace {

class IsolatedEnvironment
{
public:
    IsolatedEnvironment()
    {
        if (!qEnvironmentVariableIsEmpty(inheritedHome))
            return;
        home.emplace(QDir::tempPath() + QStringLiteral("/quillmere-test-XXXXXX"));
        const QByteArray root = QFile::encodeName(home->path());
        setenv(inheritedHome, root.constData(), 1);
        setenv("HOME", root.constData(), 1);
        setFolder("XDG_CONFIG_HOME", root + "/.config");
        setFolder("XDG_DATA_HOME", root + "/.local/share");
        setFolder("XDG_CACHE_HOME", root + "/.cache");
        setFolder("XDG_STATE_HOME", root + "/.local/state");
        setFolder("XDG_RUNTIME_DIR", root + "/runtime");
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }

private:
    static void setFolder(const char *name, const QByteArray &path)
    {
        QDir().mkpath(QFile::decodeName(path));
        chmod(path.constData(), 0700);
        setenv(name, path.constData(), 1);
    }

    static constexpr char inheritedHome[] = "QUILLMERE_TEST_HOME";
    std::optional<QTemporaryDir> home;
};

const IsolatedEnvironment environment;

} // namespace
