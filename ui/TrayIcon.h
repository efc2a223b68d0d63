// SPDX-License-Identifier: MIT
#pragma once

#include "platform/NotificationLedger.h"

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

#include <memory>

class DesktopNotifications;
class QMenu;
class QTimer;
class TrayHost;

// The program's place in the tray, also on desktops whose tray comes up after the program or
// never. The QSystemTrayIcon is created once a tray is there (see TrayHost for why it waits);
// until then, and on a StatusNotifierItem tray, balloons go to the desktop's notification
// service, where Qt's own would offer no click and would swap the icon for a warning.
class TrayIcon : public QObject
{
    Q_OBJECT

public:
    TrayIcon(const QIcon &icon, QMenu *menu, QObject *parent);
    ~TrayIcon() override;

    void show();
    void hide();
    // A click on the balloon is reported as messageClicked().
    void showMessage(NotificationKind kind, const QString &title, const QString &text,
                     int milliseconds);

signals:
    void activated(QSystemTrayIcon::ActivationReason reason);
    void messageClicked();
    // The day's verse had nowhere to go: no tray and no notification server. Only a window is
    // left to show that the program runs.
    void unseen();

private slots:
    void lookForTray();

private:
    void createIcon(bool statusNotifierHost);
    void showIcon();

    QIcon icon;
    QMenu *menu;
    TrayHost *host;
    DesktopNotifications *notifications;
    QTimer *trayPoll = nullptr;
    QSystemTrayIcon *qtIcon = nullptr;
    // The icon's own copy of `menu`, new for every show after the first (see showIcon).
    std::unique_ptr<QMenu> shownMenu;
    bool iconShownBefore = false;
    bool onStatusNotifierHost = false;
    bool wanted = false;
    bool lastWasVerse = false;
    int xembedWaits = 0;
    int trayLooks = 0;
};
