// SPDX-License-Identifier: MIT
#include "platform/TrayHostRules.h"

#include <utility>

namespace {

// The bus's answers for a name nobody owns, where the call asked it to start nobody.
const QString serviceUnknown = QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown");
const QString nameHasNoOwner = QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner");
// No answer in D-Bus's own time (25 s), or the call's.
const QString noReply = QStringLiteral("org.freedesktop.DBus.Error.NoReply");
const QString timeout = QStringLiteral("org.freedesktop.DBus.Error.Timeout");

// The watcher's answer to IsStatusNotifierHostRegistered.
void hear(TraySight &sight, const TrayEvent &reply)
{
    sight.asking = false;
    sight.hostRegistered = false;
    if (reply.error.isEmpty()) {
        sight.watcher = TrayWatcher::Answered;
        sight.hostRegistered = reply.hostRegistered;
    } else if (reply.error == serviceUnknown || reply.error == nameHasNoOwner) {
        sight.watcher = TrayWatcher::Absent;
    } else if (reply.error == noReply || reply.error == timeout) {
        sight.watcher = TrayWatcher::Silent;
        sight.askAgain = true;
    } else {
        sight.watcher = TrayWatcher::Answered;
    }
}

} // namespace

bool qtNeedsHostForStatusNotifier(int qtVersion)
{
    // Qt 5 and Qt 6.4 (Debian 12) make a D-Bus icon where the watcher reports a registered host;
    // Qt 6.8 (Debian 13) wherever the watcher's name has an owner, host or not. Qt asks once, when
    // the first icon is made, and keeps its answer: an icon made between a panel's watcher and its
    // host (waybar, on a loaded machine) stays an XEmbed icon, with nowhere to dock on Wayland.
    return qtVersion < QT_VERSION_CHECK(6, 8, 0);
}

bool qtMakesNewItemAtShow(int qtVersion)
{
    return qtVersion >= QT_VERSION_CHECK(6, 0, 0);
}

TrayChoice chooseTray(const TraySight &sight)
{
    using Tray = TrayHost::Tray;
    if (!sight.bus)
        return {Tray::Embedding, true, false};
    if (sight.watcher == TrayWatcher::Asking)
        return {Tray::None, sight.settled, false};
    if (sight.watcher == TrayWatcher::Answered
        && (sight.hostRegistered || !qtNeedsHostForStatusNotifier(sight.qtVersion)))
        return {Tray::StatusNotifier, true, false};
    // A tray that was there before the program, with no watcher, is taken for XEmbed alone: a
    // wait there would hold back the first balloon of every start on such a desktop.
    const bool hostMayFollow = sight.watcher == TrayWatcher::Answered
        || (sight.watcher == TrayWatcher::Absent && sight.embeddingTrayCame);
    if (sight.embeddingTray && hostMayFollow && !sight.hostAwaited)
        return {Tray::None, sight.settled, true};
    if (sight.watcher == TrayWatcher::Silent || !sight.embeddingTray)
        return {Tray::None, true, false};
    return {Tray::Embedding, true, false};
}

TrayStep trayStep(const TraySight &before, const TrayEvent &event)
{
    TrayStep step;
    TraySight &sight = step.sight;
    sight = before;
    bool wantsAnswer = false;
    switch (event.kind) {
    case TrayEvent::Start:
        if (sight.bus) {
            sight.watcher = TrayWatcher::Asking;
            wantsAnswer = true;
        }
        break;
    case TrayEvent::EmbeddingTrayCame:
        if (!sight.embeddingTray) {
            sight.embeddingTray = true;
            sight.embeddingTrayCame = true;
            sight.hostAwaited = false;
        }
        break;
    case TrayEvent::WatcherOwned:
        sight.watcher = TrayWatcher::Asking;
        sight.hostRegistered = false;
        sight.ourItemListed = false;
        sight.answerHeld = false;
        sight.askAgain = sight.asking;
        wantsAnswer = true;
        break;
    case TrayEvent::WatcherLeft:
        sight.watcher = TrayWatcher::Absent;
        sight.hostRegistered = false;
        sight.ourItemListed = false;
        sight.answerHeld = false;
        break;
    case TrayEvent::HostChanged:
        // An answer under way may tell of the state before the change.
        sight.askAgain = sight.asking;
        wantsAnswer = true;
        break;
    case TrayEvent::Reply:
        hear(sight, event);
        step.stopWatcherPatience = true;
        step.answered = sight.watcher == TrayWatcher::Answered;
        if (step.answered && sight.ourItemListed && qtMakesNewItemAtShow(sight.qtVersion)) {
            step.answered = false;
            sight.answerHeld = true;
            step.watcherPatienceMs = kWatcherPatienceMs;
        }
        wantsAnswer = sight.askAgain;
        sight.askAgain = false;
        break;
    case TrayEvent::WatcherPatienceOver:
        if (sight.watcher == TrayWatcher::Asking)
            sight.watcher = TrayWatcher::Silent;
        step.answered = std::exchange(sight.answerHeld, false);
        break;
    case TrayEvent::OurItemsChanged:
        sight.ourItemListed = event.ourItemListed;
        if (!sight.ourItemListed && sight.answerHeld) {
            sight.answerHeld = false;
            step.answered = true;
            step.stopWatcherPatience = true;
        }
        break;
    case TrayEvent::HostPatienceOver:
        sight.hostPatienceRuns = false;
        sight.hostAwaited = true;
        break;
    case TrayEvent::AskForShow:
        // An answer under way serves the show as well.
        wantsAnswer = true;
        break;
    }
    // One question at a time; a watcher that is asked first gets its patience.
    if (wantsAnswer && sight.bus && !sight.asking) {
        sight.asking = true;
        step.ask = true;
        if (sight.watcher == TrayWatcher::Asking)
            step.watcherPatienceMs = kWatcherPatienceMs;
    }
    const TrayChoice choice = chooseTray(sight);
    if (choice.awaitHost && !sight.hostPatienceRuns) {
        sight.hostPatienceRuns = true;
        step.hostPatienceMs = kHostPatienceMs;
    }
    step.changed = choice.tray != before.tray || choice.settled != before.settled;
    sight.tray = choice.tray;
    sight.settled = choice.settled;
    return step;
}

bool trayShows(const TraySight &sight, TrayHost::Tray kind)
{
    switch (kind) {
    case TrayHost::Tray::Embedding: return sight.embeddingTray;
    case TrayHost::Tray::StatusNotifier:
        return sight.watcher == TrayWatcher::Answered && sight.hostRegistered;
    case TrayHost::Tray::None: break;
    }
    return false;
}

const QStringList &hostSignals()
{
    static const QStringList names{QStringLiteral("StatusNotifierHostRegistered"),
                                   QStringLiteral("StatusNotifierHostUnregistered")};
    return names;
}

QString itemBusName(const QString &item)
{
    QString name = item.section(QLatin1Char('/'), 0, 0);
    if (name.endsWith(QLatin1Char('@')))
        name.chop(1);
    return name;
}

bool itemIsOurs(const ItemOwner &owner)
{
    return owner.known && owner.pid == owner.ourPid;
}

bool itemDropped(const ItemListing &listing)
{
    return listing.known && !listing.listed.contains(listing.item);
}
