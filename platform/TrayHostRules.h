// SPDX-License-Identifier: MIT
#pragma once

#include "platform/TrayHost.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The rules by which TrayHost on Linux picks a tray from what the session bus and the X server
// have said. TrayHost only watches (bus signals, X11 messages, its two timers) and acts (asks the
// watcher, starts a timer, tells its listeners); every choice is here, as plain functions.

// How long a watcher that does not answer holds back the first balloon. It is asked on in the
// background, and the icon comes once it answers.
constexpr int kWatcherPatienceMs = 2000;
// A panel such as Xfce's takes the XEmbed selection and its StatusNotifierItem watcher's name
// moments apart, in either order as the program sees them (the name came up to 50 ms after the
// selection in 3 of 16 late starts of xfce4-panel on a loaded machine), and may register its host
// later still. An XEmbed tray with no host yet gives the host this long to follow, since Qt never
// turns an XEmbed icon into a D-Bus one.
constexpr int kHostPatienceMs = 2000;

// The StatusNotifierItem watcher as the program knows it.
enum class TrayWatcher {
    // Asked, and not yet past its patience.
    Asking,
    // Nobody owns its name, or there is no bus.
    Absent,
    // Asked and not answering (a stopped panel): asked on, one call at a time.
    Silent,
    // It answered, if only with an error.
    Answered,
};

// What the program has learnt of the desktop's trays, and where its question to the watcher is.
struct TraySight
{
    // The Qt the program runs with (QT_VERSION's form): Qt's own choice of icon depends on it.
    int qtVersion = 0;
    bool bus = false;
    TrayWatcher watcher = TrayWatcher::Absent;
    bool hostRegistered = false;
    // An XEmbed tray holds the X server's selection.
    bool embeddingTray = false;
    // The XEmbed tray came while the program ran, so its panel may still be starting.
    bool embeddingTrayCame = false;
    // The host's patience is running, or has run out.
    bool hostPatienceRuns = false;
    bool hostAwaited = false;
    // A question to the watcher is out, and another is to follow its answer.
    bool asking = false;
    bool askAgain = false;
    // The watcher still lists an item of this process's from before; an answer for a show waits
    // until it lets go of it (see qtMakesNewItemAtShow).
    bool ourItemListed = false;
    bool answerHeld = false;
    // The choice so far; once settled, it stays settled.
    TrayHost::Tray tray = TrayHost::Tray::None;
    bool settled = false;
};

// Something the desktop (or the program's own icon) did.
struct TrayEvent
{
    enum Kind {
        // TrayHost starts watching, the sight's bus, embeddingTray and qtVersion filled in.
        Start,
        // A MANAGER message: an XEmbed tray took the selection.
        EmbeddingTrayCame,
        // The watcher's name got a new owner, or lost its owner.
        WatcherOwned,
        WatcherLeft,
        // One of hostSignals().
        HostChanged,
        // The answer to IsStatusNotifierHostRegistered: `error` names the D-Bus error, empty for
        // an answer, whose value is `hostRegistered`.
        Reply,
        WatcherPatienceOver,
        HostPatienceOver,
        // The icon wants a fresh answer before it shows (see TrayHost::ask).
        AskForShow,
        // The watcher's signals about this process's items: `ourItemListed` says whether any
        // is still in its list.
        OurItemsChanged,
    };
    Kind kind;
    QString error = QString();
    bool hostRegistered = false;
    bool ourItemListed = false;
};

// What TrayHost does after an event.
struct TrayStep
{
    TraySight sight;
    // Send the watcher the question now.
    bool ask = false;
    bool stopWatcherPatience = false;
    // Start the named patience for this long (0: leave it as it is).
    int watcherPatienceMs = 0;
    int hostPatienceMs = 0;
    // The watcher has just answered (TrayHost::answered).
    bool answered = false;
    // The tray or settled differ from before the event (TrayHost::changed).
    bool changed = false;
};

TrayStep trayStep(const TraySight &before, const TrayEvent &event);

// The tray an icon made now would go to, and whether the host may still come.
struct TrayChoice
{
    TrayHost::Tray tray = TrayHost::Tray::None;
    bool settled = false;
    // An XEmbed tray is there, but a StatusNotifierItem host may follow it.
    bool awaitHost = false;
};
TrayChoice chooseTray(const TraySight &sight);

// Qt makes a D-Bus icon only where the watcher reports a host on this Qt, wherever the watcher's
// name has an owner on later ones.
bool qtNeedsHostForStatusNotifier(int qtVersion);
// Qt 6 puts the item on a new bus connection at each show, so the item that comes back is a new
// one to the watcher. GNOME's AppIndicator extension keeps an item whose connection has gone in
// the top bar for half a second more, beside the new one and in its place, where a click reaches
// nobody; so the watcher has answered for a show only once it has let go of the items before (or
// its patience has run out, for a watcher that never does). Qt 5 keeps one item.
bool qtMakesNewItemAtShow(int qtVersion);

// A tray of that kind has the icon on screen now.
bool trayShows(const TraySight &sight, TrayHost::Tray kind);

// The watcher's signals after which it is asked again; they carry nothing, the answer tells.
const QStringList &hostSignals();

// An item as the watcher's signals name it: NAME/PATH or NAME@/PATH. The bus name, empty where it
// names none; its owner's process is asked for next.
QString itemBusName(const QString &item);
// The bus's answer for that name's process: the item is this process's own where it matches.
// Only then is the watcher's list asked for.
struct ItemOwner
{
    bool known = false;
    qint64 pid = 0;
    qint64 ourPid = 0;
};
bool itemIsOurs(const ItemOwner &owner);
// The watcher's RegisteredStatusNotifierItems: an item of ours no longer listed was dropped, and
// its icon is to be registered again; one registered again since is back in the list.
struct ItemListing
{
    QString item;
    bool known = false;
    QStringList listed;
};
bool itemDropped(const ItemListing &listing);
