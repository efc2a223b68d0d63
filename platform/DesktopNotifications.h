// SPDX-License-Identifier: MIT
#pragma once

#include "platform/NotificationLedger.h"

#include <QObject>
#include <QString>

#include <chrono>

class NotificationServer;
class QDBusMessage;

// The desktop's notification service, used where the tray's balloons cannot report a click or
// there is no tray at all. Of each kind at most one of the program's notifications is on screen:
// a new one takes the place of the one before.
class DesktopNotifications : public QObject
{
    Q_OBJECT

public:
    // How long the server has to answer a call: long enough for a server that the bus starts on
    // the first call; a stopped one is given up then.
    static constexpr std::chrono::milliseconds serverPatience{4000};

    explicit DesktopNotifications(QObject *parent = nullptr,
                                  std::chrono::milliseconds patience = serverPatience);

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
    // The show `request` of its kind; `retry` for the one sent again after a refused repeat.
    struct Outgoing
    {
        NotificationKind kind;
        QString title;
        QString text;
        int milliseconds;
        unsigned int request;
        bool retry = false;
    };

    // Sends `notification` once the server's capabilities are known, unless a later show of its
    // kind has come since.
    void send(const Outgoing &notification);
    void notify(const Outgoing &notification, bool markup);
    void answered(const Outgoing &notification, const QDBusMessage &reply);
    void close(uint id);

    NotificationServer *server = nullptr;
    NotificationLedger ledger;
    // The number of shows asked for, by kind.
    unsigned int requests[2] = {0, 0};
};
