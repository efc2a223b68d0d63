// SPDX-License-Identifier: MIT
#include "platform/TrayHost.h"

// The notification area is always there on Windows, so the icon is made at once and Qt's own
// icon and balloons serve.
TrayHost::TrayHost(QObject *parent)
    : QObject(parent)
{}
TrayHost::~TrayHost() = default;
bool TrayHost::settled() const
{
    return true;
}
TrayHost::Tray TrayHost::tray() const
{
    return Tray::Embedding;
}
bool TrayHost::shows(Tray kind) const
{
    return kind == Tray::Embedding;
}
void TrayHost::ask()
{}
