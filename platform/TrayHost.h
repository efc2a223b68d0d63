// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

// What the desktop offers the tray icon at this moment. Qt picks between a StatusNotifierItem
// over D-Bus and an XEmbed icon once per process, at the first QSystemTrayIcon it creates, and
// never looks again; so the program asks these questions itself before it creates the icon.
class TrayHost : public QObject
{
    Q_OBJECT

public:
    explicit TrayHost(QObject *parent = nullptr);
    ~TrayHost() override;

    // True where a tray that comes up after start-up would be missed by an icon created now:
    // only a session bus can bring a StatusNotifierItem host later.
    bool mayAppearLater() const;
    // The question Qt asks when it makes its choice: a D-Bus icon exactly when this is true.
    bool hasStatusNotifierHost() const;
    // The watcher is there, but its host may still be on the way (a panel registers both).
    bool hasStatusNotifierWatcher() const;
    bool hasXEmbedTray() const;

private:
    struct X11;
    X11 *xembed() const;

    mutable X11 *x11 = nullptr;
    mutable bool x11Tried = false;
};
