// SPDX-License-Identifier: MIT
#pragma once

#include "platform/NotificationLedger.h"

#include <QObject>
#include <QString>

class NotificationServer;

// The desktop's notification service, used where the tray's balloons cannot report a click or
// there is no tray at all. Of each kind at most one of the program's notifications is on screen:
// a new one takes the place of the one before.
class DesktopNotifications : public QObject
{
    Q_OBJECT

public:
    explicit DesktopNotifications(QObject *parent = nullptr);

    // Sends a notification shown for the given time. It offers "Read", and taking it emits
    // clicked() once and closes it.
    void show(NotificationKind kind, const QString &title, const QString &text, int milliseconds);

signals:
    void clicked();
    // The server has taken the notification.
    void delivered();
    // The notification did not reach a server: there is none, or it did not answer.
    void undelivered();

private slots:
    void actionInvoked(uint id, const QString &action);
    void notificationClosed(uint id, uint reason);

private:
    // The show `request` of its kind, unless a later show of that kind has come since; `retry`
    // for the one send again after a refused repeat.
    void send(NotificationKind kind, const QString &title, const QString &text, int milliseconds,
              unsigned int request, bool retry = false);
    void close(uint id);

    NotificationServer *server = nullptr;
    NotificationLedger ledger;
    // The number of shows asked for, by kind.
    unsigned int requests[2] = {0, 0};
};
