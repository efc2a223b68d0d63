// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class TrayDesktop;

// Which tray the desktop offers the icon, learnt from the desktop's own events and never by
// waiting on it. Qt picks between a StatusNotifierItem over D-Bus and an icon it embeds itself once
// per process, at the first QSystemTrayIcon, and never looks again; and Qt 5 asks a D-Bus tray's
// watcher with calls that block for up to 25 s. So the icon is made only once this says where it
// goes, and a D-Bus icon is shown only right after its watcher has answered.
class TrayHost : public QObject
{
    Q_OBJECT

public:
    enum class Tray {
        None,
        // Qt embeds its own icon and draws its balloons: an X11 system tray (XEmbed), the
        // Windows notification area.
        Embedding,
        // A StatusNotifierItem over D-Bus, whose balloons go to the notification service.
        StatusNotifier,
    };

    explicit TrayHost(QObject *parent = nullptr);
    ~TrayHost() override;

    // The desktop has given its first answer (or its watcher has had its time); before that
    // nobody knows where a balloon would go.
    bool settled() const;
    // The kind of icon Qt would make now, None while there is no tray or the watcher does not
    // answer. Without a session bus Qt can only embed, and an embedded icon docks by itself
    // whenever a tray comes, so it is Embedding from the start.
    Tray tray() const;
    // A tray of that kind has the icon on screen now.
    bool shows(Tray kind) const;
    // Asks the StatusNotifierItem watcher again; answered() follows its reply.
    void ask();

signals:
    void changed();
    void answered();
    // The watcher has forgotten an item of this process while the process still owns the item's
    // name, so no host shows it: GNOME's AppIndicator extension does so when its own set-up of
    // the item fails.
    void itemDropped();

private:
    TrayDesktop *desktop = nullptr;
};
