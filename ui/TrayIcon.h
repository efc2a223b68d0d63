// SPDX-License-Identifier: MIT
#pragma once

#include "platform/NotificationKind.h"
#include "platform/TrayIconRules.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <memory>
#include <optional>

class DesktopNotifications;
class QMenu;
class TrayHost;

// The program's place in the tray, also on desktops whose tray comes up after the program or
// never. The QSystemTrayIcon is made once TrayHost says where it goes; until then, and on a
// StatusNotifierItem tray, balloons go to the desktop's notification service, where Qt's own
// would offer no click and would swap the icon for a warning.
class TrayIcon : public QObject
{
    Q_OBJECT

public:
    TrayIcon(const QIcon &icon, QMenu *menu, QObject *parent);
    ~TrayIcon() override;

    void show();
    void hide();
    // A click on the balloon is reported as messageClicked(). One asked for before the desktop
    // has said where it would go waits for that answer.
    void showMessage(NotificationKind kind, const QString &title, const QString &text,
                     int milliseconds);

signals:
    void activated(QSystemTrayIcon::ActivationReason reason);
    void messageClicked();
    // The day's verse had nowhere to go: no tray and no notification server. Only a window is
    // left to show that the program runs.
    void unseen();

private slots:
    void trayChanged();

private:
    struct Message
    {
        NotificationKind kind;
        QString title;
        QString text;
        int milliseconds;
    };

    void createIcon(bool statusNotifier);
    void apply(const IconEvent &event);
    void deliver(const Message &message);
    IconSight sight() const;
    void showIcon();

    QIcon icon;
    QMenu *menu;
    TrayHost *host;
    DesktopNotifications *notifications;
    QSystemTrayIcon *qtIcon = nullptr;
    // The icon's own copy of `menu`, new for every show after the first (see showIcon).
    std::unique_ptr<QMenu> shownMenu;
    bool iconShownBefore = false;
    std::optional<Message> waiting;
    IconShowing showing;
    bool lastWasVerse = false;
    bool clickedOn = false;
};
