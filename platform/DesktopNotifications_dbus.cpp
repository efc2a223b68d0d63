// SPDX-License-Identifier: MIT
#include "platform/DesktopNotifications.h"

#include "platform/LogCategories.h"
#include "platform/NotificationMarkup.h"
#include "platform/NotificationServer.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QTimer>
#include <QVariantMap>

namespace {

using NotificationBus::interfaceName;
using NotificationBus::path;
using NotificationBus::service;
// What Qt's own D-Bus tray icon sends for QSystemTrayIcon::Information.
const QString informationIcon = QStringLiteral("dialog-information");
// Plasma's answer to a notification sent within a second of the same one: it drops it.
const QString excessError =
    QStringLiteral("org.freedesktop.Notifications.Error.ExcessNotificationGeneration");
// Plasma takes the same notification again once a second has passed since the last one it took.
constexpr int excessRetryMs = 1100;

} // namespace

DesktopNotifications::DesktopNotifications(QObject *parent)
    : QObject(parent)
    , server(new NotificationServer(this))
{
    // A new server never issued the old one's ids, so nothing it sends is about those.
    connect(server, &NotificationServer::ownerChanged, this,
            [this] { ledger = NotificationLedger(); });
    // The service's signals may be broadcast to every client (xfce4-notifyd does), so each one
    // is checked against the program's own notifications.
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(service, path, interfaceName, QStringLiteral("ActionInvoked"), this,
                SLOT(actionInvoked(uint, QString)));
    bus.connect(service, path, interfaceName, QStringLiteral("NotificationClosed"), this,
                SLOT(notificationClosed(uint, uint)));
}

void DesktopNotifications::show(NotificationKind kind, const QString &title, const QString &text,
                                int milliseconds)
{
    send(kind, title, text, milliseconds, ++requests[int(kind)]);
}

void DesktopNotifications::send(NotificationKind kind, const QString &title, const QString &text,
                                int milliseconds, unsigned int request, bool retry)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCDebug(lcNotifications) << "no session bus: notification undelivered";
        emit undelivered();
        return;
    }

    server->whenKnown(
        this,
        [this, kind, title, text, milliseconds, request,
         retry](const std::optional<QStringList> &capabilities) {
            if (request != requests[int(kind)])
                return;
            if (!capabilities) {
                qCDebug(lcNotifications) << "server did not answer: notification undelivered";
                emit undelivered();
                return;
            }
            const bool markup = capabilities->contains(QStringLiteral("body-markup"));

            QVariantMap hints;
            hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1)));
            hints.insert(QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName());
            const QStringList actions{defaultNotificationAction(), tr("Read")};

            // The one before is closed ahead of the new one, on the same connection, so the server
            // has it gone first: GNOME Shell 43 leaves a banner queued behind one that closes while
            // it shows unshown until the user next moves the pointer.
            close(ledger.followed(kind));
            QDBusMessage notify = NotificationBus::method(QStringLiteral("Notify"));
            qCDebug(lcNotifications)
                << "sending the"
                << (kind == NotificationKind::DaysVerse ? "day's verse" : "close notice")
                << "markup:" << markup << "retry:" << retry;
            notify << QCoreApplication::applicationName() << uint(0) << informationIcon << title
                   << (markup ? escapedForMarkup(text) : text) << actions << hints << milliseconds;
            auto *sent = new QDBusPendingCallWatcher(server->call(notify), this);
            connect(sent, &QDBusPendingCallWatcher::finished, this,
                    [this, sent, kind, title, text, milliseconds, request, retry] {
                        sent->deleteLater();
                        const QDBusPendingReply<uint> id = *sent;
                        qCDebug(lcNotifications).noquote()
                            << "server answered Notify:"
                            << (id.isValid() ? QStringLiteral("id %1").arg(id.value())
                                             : id.error().name());
                        if (id.isValid()) {
                            close(ledger.sent(kind, id.value()));
                            emit delivered();
                        } else if (id.error().name() == excessError) {
                            // The one before is closed already: sent again once, the verse is back
                            // on screen.
                            if (!retry)
                                QTimer::singleShot(
                                    excessRetryMs, this,
                                    [this, kind, title, text, milliseconds, request] {
                                        send(kind, title, text, milliseconds, request, true);
                                    });
                        } else {
                            emit undelivered();
                        }
                    });
        });
}

void DesktopNotifications::actionInvoked(uint id, const QString &action)
{
    qCDebug(lcNotifications) << "ActionInvoked: id" << id << "action" << action;
    if (!ledger.taken(id, action))
        return;
    qCDebug(lcNotifications) << "click taken: id" << id;
    close(id);
    emit clicked();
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
    QDBusMessage closing = NotificationBus::method(QStringLiteral("CloseNotification"));
    closing << id;
    qCDebug(lcNotifications) << "closing id" << id;
    QDBusConnection::sessionBus().asyncCall(closing);
}
