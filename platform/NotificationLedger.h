// SPDX-License-Identifier: MIT
#pragma once

#include "platform/NotificationKind.h"

#include <QString>

// The action a click on the notification itself takes.
inline QString defaultNotificationAction()
{
    return QStringLiteral("default");
}

// Which of the program's notifications are on a notification server, one of each kind, each under
// the id the server gave it. A notification counts as taken once, on the first default action for
// its id; servers may signal one click several times (GNOME Shell 43 signals once for every call
// that reused the id), and only the first opens a window. A server may give both kinds the same
// id: a click on it is then one click, whichever of the two it meant.
class NotificationLedger
{
public:
    // What the caller does about an ActionInvoked signal.
    struct Click
    {
        bool opensWindow = false;
        // The notification to close (0 for none).
        unsigned int closes = 0;
    };

    // A new notification of `kind` is about to be sent: returns the id of the one it follows,
    // which the caller closes first (0 for none). A new one is sent rather than the old one
    // replaced, since a replace adds another click handler to the banner on GNOME Shell.
    unsigned int followed(NotificationKind kind);
    // The server's id for the new notification of `kind`. Returns the id of one of that kind
    // still open, sent for another show that came between, which the caller closes (0 for none).
    unsigned int sent(NotificationKind kind, unsigned int id);
    // An ActionInvoked signal. The default action on one of the program's notifications that is
    // still open opens the window and closes that notification; nothing else, and no later signal
    // for the same id, does anything.
    Click taken(unsigned int id, const QString &action);
    // The server closed the notification (expired, dismissed, or closed on request).
    void closed(unsigned int id);

private:
    // Forgets every notification under `id`; true when there was one.
    bool forget(unsigned int id);

    unsigned int ids[2] = {0, 0};
};
