// SPDX-License-Identifier: MIT
#include "platform/DesktopNotifications.h"

// Windows has no such service; the tray icon's own balloons are used there.
DesktopNotifications::DesktopNotifications(const QIcon &icon, QObject *parent)
    : QObject(parent)
    , icon(icon)
{}

void DesktopNotifications::show(const QString &, const QString &, int, bool)
{
    emit undelivered();
}
void DesktopNotifications::actionInvoked(uint, const QString &)
{}
void DesktopNotifications::notificationClosed(uint, uint)
{}
