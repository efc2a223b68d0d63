// SPDX-License-Identifier: MIT
#include "platform/StartAtLogon.h"

#include "platform/DesktopExec.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QString>

// Desktops that follow the XDG autostart rules start every entry in the user's autostart folder
// at logon; systemd turns each one into a user service.

namespace {

// Keeps the logon setting as one desktop entry file, named after the application, in the user's
// autostart folder. Registering replaces the file, unregistering deletes it, and the query parses
// what the file holds at that moment. They all build the path from the application name, so an
// entry written under another name is not found.
QString autostartFolder()
{
    // $XDG_CONFIG_HOME, or ~/.config when it is unset.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart");
}

QString entryPath()
{
    return autostartFolder() + QLatin1Char('/') + QCoreApplication::applicationName()
        + QStringLiteral(".desktop");
}

} // namespace

bool isStartAtLogonRegistered()
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool inMainGroup = false;
    QByteArray exec;
    QByteArray hidden;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Keys count only inside [Desktop Entry], so an Exec in another group, such as a desktop
        // action's, is skipped.
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        // Only the first equals sign splits: Exec=app --x=1 gives the value "app --x=1".
        const int equals = line.indexOf('=');
        if (!inMainGroup || equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (key == "Exec")
            exec = value;
        else if (key == "Hidden")
            hidden = value;
    }
    // Hidden=true makes a desktop entry count as deleted, even with an Exec line present.
    return !exec.isEmpty() && hidden != "true";
}

void registerStartAtLogon(const QString &executablePath)
{
    QDir().mkpath(autostartFolder());
    // The text goes to a temporary file that replaces the entry only at commit(), so a failed
    // write leaves the earlier entry whole.
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly))
        return;
    const QString entry =
        QStringLiteral("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=%1\n"
                       "Exec=%2\n"
                       "Icon=quillmere\n"
                       "Comment=Shows a Bible verse of the day in the system tray\n"
                       "X-GNOME-Autostart-enabled=true\n")
            .arg(QCoreApplication::applicationName(), desktopExecQuote(executablePath));
    file.write(entry.toUtf8());
    file.commit();
}

void unregisterStartAtLogon()
{
    QFile::remove(entryPath());
}
