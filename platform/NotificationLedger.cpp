// SPDX-License-Identifier: MIT
#include "platform/NotificationLedger.h"

// Keeps one id slot per kind, indexed by the enum's value, with 0 for empty. followed empties a
// slot before a send, sent fills it, and clicks and closings empty it through forget.
unsigned int NotificationLedger::sent(NotificationKind kind, unsigned int id)
{
    unsigned int &slot = ids[int(kind)];
    // The same id again gives 0, or the caller would close the notification just shown.
    const unsigned int before = slot == id ? 0 : slot;
    slot = id;
    return before;
}

unsigned int NotificationLedger::followed(NotificationKind kind)
{
    unsigned int &slot = ids[int(kind)];
    const unsigned int before = slot;
    slot = 0;
    return before;
}

NotificationLedger::Click NotificationLedger::taken(unsigned int id, const QString &action)
{
    if (action != defaultNotificationAction() || !forget(id))
        return {};
    return {true, id};
}

void NotificationLedger::closed(unsigned int id)
{
    forget(id);
}

bool NotificationLedger::forget(unsigned int id)
{
    if (id == 0)
        return false;
    bool found = false;
    for (unsigned int &slot : ids) {
        if (slot == id) {
            slot = 0;
            found = true;
        }
    }
    return found;
}
