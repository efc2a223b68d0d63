// SPDX-License-Identifier: MIT
#include "platform/DesktopNotifications.h"

#include "platform/NotificationMarkup.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QImage>
#include <QVariantMap>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");
const QString defaultAction = QStringLiteral("default");
// Large enough for the servers' biggest icon size; they scale it down.
constexpr int iconSize = 64;

QDBusMessage call(const QString &method)
{
    return QDBusMessage::createMethodCall(service, path, interfaceName, method);
}

// The icon as pixels, so the server shows it also where the program is not installed and no
// icon theme knows its name.
QDBusArgument imageData(const QIcon &icon)
{
    const QImage image =
        icon.pixmap(iconSize, iconSize).toImage().convertToFormat(QImage::Format_RGBA8888);
    QDBusArgument argument;
    argument.beginStructure();
    argument << image.width() << image.height() << int(image.bytesPerLine()) << true << 8 << 4
             << QByteArray(reinterpret_cast<const char *>(image.constBits()),
                           int(image.sizeInBytes()));
    argument.endStructure();
    return argument;
}

} // namespace

DesktopNotifications::DesktopNotifications(const QIcon &icon, QObject *parent)
    : QObject(parent)
    , icon(icon)
{
    // The service's signals may be broadcast to every client (xfce4-notifyd does), so each one
    // is checked against the program's own notification.
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(service, path, interfaceName, QStringLiteral("ActionInvoked"), this,
                SLOT(actionInvoked(uint, QString)));
    bus.connect(service, path, interfaceName, QStringLiteral("NotificationClosed"), this,
                SLOT(notificationClosed(uint, uint)));
}

void DesktopNotifications::show(const QString &title, const QString &text, int milliseconds,
                                bool clickable)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        emit undelivered();
        return;
    }

    QDBusMessage capabilities = call(QStringLiteral("GetCapabilities"));
    const QDBusPendingReply<QStringList> reply = bus.asyncCall(capabilities);
    auto *watcher = new QDBusPendingCallWatcher(reply, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, title, text, milliseconds, clickable] {
                watcher->deleteLater();
                const QDBusPendingReply<QStringList> capabilities = *watcher;
                const bool markup = capabilities.isValid()
                    && capabilities.value().contains(QStringLiteral("body-markup"));

                QVariantMap hints;
                hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1)));
                hints.insert(QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName());
                hints.insert(QStringLiteral("image-data"), QVariant::fromValue(imageData(icon)));
                QStringList actions;
                if (clickable)
                    actions << defaultAction << tr("Read");

                QDBusMessage notify = call(QStringLiteral("Notify"));
                notify << QCoreApplication::applicationName() << shownId << QString() << title
                       << (markup ? escapedForMarkup(text) : text) << actions << hints
                       << milliseconds;
                auto *sent = new QDBusPendingCallWatcher(
                    QDBusConnection::sessionBus().asyncCall(notify), this);
                connect(sent, &QDBusPendingCallWatcher::finished, this, [this, sent, clickable] {
                    sent->deleteLater();
                    const QDBusPendingReply<uint> id = *sent;
                    if (id.isValid()) {
                        shownId = id.value();
                        shownClickable = clickable;
                    } else {
                        emit undelivered();
                    }
                });
            });
}

void DesktopNotifications::actionInvoked(uint id, const QString &action)
{
    if (id != 0 && id == shownId && shownClickable && action == defaultAction)
        emit clicked();
}

void DesktopNotifications::notificationClosed(uint id, uint)
{
    if (id == shownId)
        shownId = 0;
}
