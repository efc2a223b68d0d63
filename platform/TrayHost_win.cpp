#include "platform/TrayHost.h"

// The notification area is always there on Windows; Qt's own icon and balloons serve.
struct TrayHost::X11 {};

TrayHost::TrayHost(QObject *parent) : QObject(parent) {}
TrayHost::~TrayHost() = default;
bool TrayHost::mayAppearLater() const { return false; }
bool TrayHost::hasStatusNotifierHost() const { return false; }
bool TrayHost::hasStatusNotifierWatcher() const { return false; }
bool TrayHost::hasXEmbedTray() const { return true; }
