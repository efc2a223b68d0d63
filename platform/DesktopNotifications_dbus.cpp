// SPDX-License-Identifier: MIT
#include "platform/DesktopNotifications.h"

#include "platform/LogCategories.h"
#include "platform/NotificationMarkup.h"
#include "platform/NotificationServer.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QGuiApplication>
#include <QTimer>
#include <QVariantMap>

namespace {

using NotificationBus::interfaceName;
using NotificationBus::path;
using NotificationBus::service;
// What Qt's own D-Bus tray icon sends for QSystemTrayIcon::Information.
const QString informationIcon = QStringLiteral("dialog-information");
// Plasma takes the same notification again once a second has passed since the last one it took.
constexpr int excessRetryMs = 1100;

} // namespace

DesktopNotifications::DesktopNotifications(QObject *parent, std::chrono::milliseconds patience)
    : QObject(parent)
    , server(new NotificationServer(patience, this))
{
    // A new server never issued the old one's ids, so nothing it sends is about those.
    connect(server, &NotificationServer::ownerChanged, this,
            [this] { ledger = NotificationLedger(); });
    // The service's signals may be broadcast to every client (xfce4-notifyd does), so each one
    // is checked against the program's own notifications. Only the name's owner is heard:
    // another client's forged signal never reaches the slots.
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(service, path, interfaceName, QStringLiteral("ActionInvoked"), this,
                SLOT(actionInvoked(uint, QString)));
    bus.connect(service, path, interfaceName, QStringLiteral("NotificationClosed"), this,
                SLOT(notificationClosed(uint, uint)));
}

void DesktopNotifications::show(NotificationKind kind, const QString &title, const QString &text,
                                int milliseconds)
{
    send({kind, title, text, milliseconds, ++requests[int(kind)]});
}

void DesktopNotifications::send(const Outgoing &notification)
{
    if (!QDBusConnection::sessionBus().isConnected()) {
        qCDebug(lcNotifications) << "no session bus: notification undelivered";
        emit undelivered();
        return;
    }
    server->whenKnown(this, [this, notification](const std::optional<QStringList> &capabilities) {
        if (notification.request != requests[int(notification.kind)])
            return;
        if (capabilities) {
            notify(notification, capabilities->contains(QStringLiteral("body-markup")));
        } else {
            qCDebug(lcNotifications) << "server did not answer: notification undelivered";
            emit undelivered();
        }
    });
}

void DesktopNotifications::notify(const Outgoing &notification, bool markup)
{
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1)));
    hints.insert(QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName());
    const QStringList actions{defaultNotificationAction(), tr("Read")};
    QDBusMessage call = NotificationBus::method(QStringLiteral("Notify"));
    call << QCoreApplication::applicationName() << uint(0) << informationIcon << notification.title
         << (markup ? escapedForMarkup(notification.text) : notification.text) << actions << hints
         << notification.milliseconds;

    // The one before is closed ahead of the new one, on the same connection, so the server has it
    // gone first: GNOME Shell 43 leaves a banner queued behind one that closes while it shows
    // unshown until the user next moves the pointer.
    close(ledger.followed(notification.kind));
    qCDebug(lcNotifications) << "sending the"
                             << (notification.kind == NotificationKind::DaysVerse ? "day's verse"
                                                                                  : "close notice")
                             << "markup:" << markup << "retry:" << notification.retry;
    server->call(call, this, [this, notification](const QDBusMessage &reply) {
        answered(notification, reply);
    });
}

void DesktopNotifications::answered(const Outgoing &notification, const QDBusMessage &reply)
{
    const ServerAnswer answer = answerOf(reply, QStringLiteral("u"));
    qCDebug(lcNotifications).noquote()
        << "server answered Notify:"
        << (answer == ServerAnswer::Replied
                ? QStringLiteral("id %1").arg(reply.arguments().constFirst().toUInt())
                : reply.errorName());
    switch (answer) {
    case ServerAnswer::Replied:
        close(ledger.sent(notification.kind, reply.arguments().constFirst().toUInt()));
        emit delivered();
        break;
    case ServerAnswer::Repeat:
        // The one before is closed already: sent again once, the verse is back on screen.
        if (!notification.retry) {
            QTimer::singleShot(excessRetryMs, this, [this, notification] {
                Outgoing again = notification;
                again.retry = true;
                send(again);
            });
        }
        break;
    case ServerAnswer::Late:
    case ServerAnswer::Failed: emit undelivered(); break;
    }
}

void DesktopNotifications::actionInvoked(uint id, const QString &action)
{
    qCDebug(lcNotifications) << "ActionInvoked: id" << id << "action" << action;
    const NotificationLedger::Click click = ledger.taken(id, action);
    close(click.closes);
    if (click.opensWindow) {
        qCDebug(lcNotifications) << "click taken: id" << id;
        emit clicked();
    }
}

void DesktopNotifications::notificationClosed(uint id, uint)
{
    qCDebug(lcNotifications) << "NotificationClosed: id" << id;
    ledger.closed(id);
}

void DesktopNotifications::close(uint id)
{
    if (id == 0)
        return;
    qCDebug(lcNotifications) << "closing id" << id;
    QDBusMessage closing = NotificationBus::method(QStringLiteral("CloseNotification"));
    closing << id;
    QDBusConnection::sessionBus().asyncCall(closing);
}
