// SPDX-License-Identifier: MIT
#include "platform/TrayHost.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QGuiApplication>
#include <QString>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
// A hung watcher must not freeze the program's only thread for D-Bus's default 25 s.
constexpr int busTimeoutMs = 1000;

} // namespace

// A connection of its own to the X server, for the tray selection's owner: Qt's own answer to
// "is there a tray" would settle its choice of tray for good.
struct TrayHost::X11
{
    xcb_connection_t *connection = nullptr;
    xcb_atom_t selection = XCB_ATOM_NONE;
};

TrayHost::TrayHost(QObject *parent)
    : QObject(parent)
{}

// Made at the first question about an XEmbed tray, so that a desktop whose StatusNotifierItem
// host answers first never pays for a second X connection.
TrayHost::X11 *TrayHost::xembed() const
{
    if (x11Tried)
        return x11;
    x11Tried = true;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    int screen = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen);
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()),
        nullptr);
    x11 = new X11{connection, atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE)};
    std::free(atom);
    return x11;
}

TrayHost::~TrayHost()
{
    if (x11)
        xcb_disconnect(x11->connection);
    delete x11;
}

bool TrayHost::mayAppearLater() const
{
    return QDBusConnection::sessionBus().isConnected();
}

bool TrayHost::hasStatusNotifierWatcher() const
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(watcherService).value();
}

bool TrayHost::hasStatusNotifierHost() const
{
    if (!hasStatusNotifierWatcher())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcherService, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusReply<QVariant> reply =
        QDBusConnection::sessionBus().call(get, QDBus::Block, busTimeoutMs);
    return reply.isValid() && reply.value().toBool();
}

bool TrayHost::hasXEmbedTray() const
{
    const X11 *tray = xembed();
    if (!tray || tray->selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
        tray->connection, xcb_get_selection_owner(tray->connection, tray->selection), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}
