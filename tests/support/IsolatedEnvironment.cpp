// Linked into every test: before main runs, HOME and the XDG folders move to a fresh temporary
// folder, so no test can read or write the real user's settings, autostart entries or lock file.
// Widgets run on the offscreen platform unless a test asks for another one.

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/stat.h>

namespace {

class IsolatedEnvironment
{
public:
    IsolatedEnvironment()
    {
        const QByteArray root = QFile::encodeName(home.path());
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

    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/quillmere-test-XXXXXX")};
};

const IsolatedEnvironment environment;

} // namespace
