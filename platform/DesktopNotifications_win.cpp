// SPDX-License-Identifier: MIT
#include "platform/DesktopNotifications.h"

// Windows has no such service; the tray icon's own balloons are used there.
DesktopNotifications::DesktopNotifications(QObject *parent, std::chrono::milliseconds)
    : QObject(parent)
{}

void DesktopNotifications::show(NotificationKind, const QString &, const QString &, int)
{
    emit undelivered();
}
void DesktopNotifications::actionInvoked(uint, const QString &)
{}
void DesktopNotifications::notificationClosed(uint, uint)
{}
