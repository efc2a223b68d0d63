// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class NotificationServer;

// The desktop's notification service, used where the tray's balloons cannot report a click or
// there is no tray at all. At most one of the program's notifications is on screen: a new one
// replaces it.
class DesktopNotifications : public QObject
{
    Q_OBJECT

public:
    explicit DesktopNotifications(const QIcon &icon, QObject *parent = nullptr);

    // Sends a notification shown for the given time. A clickable one offers "Read", and taking
    // it emits clicked().
    void show(const QString &title, const QString &text, int milliseconds, bool clickable);

signals:
    void clicked();
    // The notification did not reach a server: there is none, or it did not answer.
    void undelivered();

private slots:
    void actionInvoked(uint id, const QString &action);
    void notificationClosed(uint id, uint reason);

private:
    QIcon icon;
    NotificationServer *server = nullptr;
    uint shownId = 0;
    bool shownClickable = false;
};
