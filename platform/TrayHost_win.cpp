// SPDX-License-Identifier: MIT
#include "platform/TrayHost.h"

// The notification area is always there on Windows, so the icon is created at once and Qt's own
// icon and balloons serve; none of these questions is asked.
TrayHost::TrayHost(QObject *parent)
    : QObject(parent)
{}
TrayHost::~TrayHost() = default;
bool TrayHost::mayAppearLater() const
{
    return false;
}
bool TrayHost::hasStatusNotifierHost() const
{
    return false;
}
bool TrayHost::hasStatusNotifierWatcher() const
{
    return false;
}
bool TrayHost::hasXEmbedTray() const
{
    return false;
}
