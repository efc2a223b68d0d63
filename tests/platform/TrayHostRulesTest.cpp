// SPDX-License-Identifier: MIT
#include "platform/TrayHostRules.h"

#include <QtTest>

// Replays scripted desktop events through the tray rules and compares where an icon ends up, then
// checks separately when an unregistered tray item has to be registered again. In the first part
// play() stands in for the bus and the timers with a count of open questions and two flags, and
// passes one event at a time to trayStep(), carrying the returned state on to the next.
// trayChoice() compares the final state and the counts gathered on the way. unregisteredItem()
// chains itemBusName(), itemIsOurs() and itemDropped(), where a later check runs only if the one
// before let it through.
class TrayHostRulesTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs private slots as tests, and takes the rows for trayChoice() from the slot of
    // the same name with _data added. Renaming one of a pair without the other cuts the test off
    // from its rows.
    void trayChoice_data();
    void trayChoice();
    void unregisteredItem_data();
    void unregisteredItem();
};

namespace {

// What TrayHost did over a run of the desktop's events.
struct Outcome
{
    // The state after the last event; play() also works on it in place while the events run.
    TraySight sight;
    // Questions sent to the watcher, and its answers that TrayHost passed on as answered().
    int questions = 0;
    int answered = 0;
    // The patiences started, in order: "watcher 2000", "host 2000".
    QStringList patiences;
};

// Plays the events, one a string, as TrayHost meets them. Before "start": "no bus", "xembed tray"
// (an XEmbed tray holds the selection), "qt 6.4" (the Qt the program runs with; 5.15 otherwise).
// Then: "xembed tray comes" (a MANAGER message), "watcher owned" and "watcher left" (the watcher's
// name changes hands), "signal NAME" (a signal of the watcher's, seen where TrayHost listens to
// it), "answer host" and "answer no host" (IsStatusNotifierHostRegistered), "error NAME" (the
// D-Bus error org.freedesktop.DBus.Error.NAME instead), "watcher patience over" and "host patience
// over" (its timer fires, where it runs), "ask for show" (the icon asks before it shows), "our item
// listed" and "our items gone" (the watcher's signals about the program's own items).
Outcome play(const QStringList &events)
{
    Outcome outcome;
    TraySight &sight = outcome.sight;
    // A row that says nothing else has a bus and Qt 5.15.8. The setup events overwrite these
    // fields before "start".
    sight.bus = true;
    sight.qtVersion = QT_VERSION_CHECK(5, 15, 8);
    // Questions sent and not yet answered, unlike outcome.questions, which never goes down.
    int questionsOut = 0;
    bool watcherPatienceRuns = false;
    bool hostPatienceRuns = false;
    // Runs one event through the rules and carries out what the step asks for: timers become
    // flags, questions become counts. Nothing is answered here; an answer has to come as an event
    // of its own.
    const auto apply = [&](const TrayEvent &event) {
        const TrayStep step = trayStep(sight, event);
        // The rules keep no state of their own between these calls as far as the test goes: the
        // next event starts from what this one returned.
        sight = step.sight;
        // The stop comes before the start, so a step that asks for both leaves the timer running.
        // The other way round the new patience would be lost.
        if (step.stopWatcherPatience)
            watcherPatienceRuns = false;
        // Zero means that the step starts no patience. A start while the timer already runs is
        // still recorded, so the list shows restarts too.
        if (step.watcherPatienceMs) {
            watcherPatienceRuns = true;
            outcome.patiences << QStringLiteral("watcher %1").arg(step.watcherPatienceMs);
        }
        // Nothing stops this patience but its own firing, so "host patience over" can still reach
        // the rules after a host has answered.
        if (step.hostPatienceMs) {
            hostPatienceRuns = true;
            outcome.patiences << QStringLiteral("host %1").arg(step.hostPatienceMs);
        }
        // Counted twice on purpose of the two uses: the total is compared at the end, the open
        // count lets a later answer through.
        if (step.ask) {
            ++outcome.questions;
            ++questionsOut;
        }
        if (step.answered)
            ++outcome.answered;
    };
    // Brings the watcher's answer to the rules. An empty error is a proper answer, whose host flag
    // then counts; with an error the callers pass false.
    const auto reply = [&](const QString &error, bool host) {
        // The watcher answers only what it was asked.
        if (questionsOut == 0)
            return;
        // Taken off before apply(), which raises the count again if the step asks once more. After
        // "start" and "error Timeout" the count goes 1, 0, 1, so the next answer is let in.
        --questionsOut;
        apply({TrayEvent::Reply, error, host});
    };
    for (const QString &event : events) {
        // What follows the first space: "ServiceUnknown" for "error ServiceUnknown", "6.4.2" for
        // "qt 6.4.2", and empty for "start".
        const QString rest = event.section(QLatin1Char(' '), 1);
        // The setup events change the state directly without a step, so the rules first see them
        // at the next event that goes through apply().
        if (event == QLatin1String("no bus"))
            sight.bus = false;
        else if (event == QLatin1String("xembed tray"))
            sight.embeddingTray = true;
        else if (event.startsWith(QLatin1String("qt "))) {
            const QStringList version = rest.split(QLatin1Char('.'));
            // A part left out counts as 0, since value() gives an empty string past the end: "qt
            // 6.4" becomes 6.4.0.
            sight.qtVersion = QT_VERSION_CHECK(version.value(0).toInt(), version.value(1).toInt(),
                                               version.value(2).toInt());
        } else if (event == QLatin1String("start"))
            apply({TrayEvent::Start});
        else if (event == QLatin1String("xembed tray comes"))
            apply({TrayEvent::EmbeddingTrayCame});
        else if (event == QLatin1String("watcher owned"))
            apply({TrayEvent::WatcherOwned});
        else if (event == QLatin1String("watcher left"))
            apply({TrayEvent::WatcherLeft});
        else if (event.startsWith(QLatin1String("signal "))) {
            // A signal missing from hostSignals() is dropped here, as TrayHost would not hear it.
            // This ties the rows to the real list of signals and not just to the rules.
            if (hostSignals().contains(rest))
                apply({TrayEvent::HostChanged});
        } else if (event == QLatin1String("answer host"))
            reply(QString(), true);
        else if (event == QLatin1String("answer no host"))
            reply(QString(), false);
        else if (event.startsWith(QLatin1String("error ")))
            reply(QLatin1String("org.freedesktop.DBus.Error.") + rest, false);
        else if (event == QLatin1String("watcher patience over")) {
            // Tests and clears the flag in one go, before the step runs, so that a patience fires
            // once and a step may start it anew. With no patience running, the event does nothing.
            if (std::exchange(watcherPatienceRuns, false))
                apply({TrayEvent::WatcherPatienceOver});
        } else if (event == QLatin1String("host patience over")) {
            if (std::exchange(hostPatienceRuns, false))
                apply({TrayEvent::HostPatienceOver});
        } else if (event == QLatin1String("ask for show"))
            apply({TrayEvent::AskForShow});
        else if (event == QLatin1String("our item listed")
                 || event == QLatin1String("our items gone"))
            apply({TrayEvent::OurItemsChanged, QString(), false,
                   event.endsWith(QLatin1String("listed"))});
        else
            qFatal("unknown event %s", qPrintable(event));
    }
    return outcome;
}

// Turns the choice into the word used in the rows, so that a failed comparison prints something
// readable.
QString trayName(TrayHost::Tray tray)
{
    switch (tray) {
    case TrayHost::Tray::Embedding: return QStringLiteral("embedding");
    case TrayHost::Tray::StatusNotifier: return QStringLiteral("status notifier");
    // Leaves the switch for the return below. With no default label, compilers that warn about
    // unhandled enumerators will point here when Tray gets a new value.
    case TrayHost::Tray::None: break;
    }
    return QStringLiteral("none");
}

// Asks trayShows() about both kinds in turn, as an icon may be visible in a tray other than the
// one chosen for a new icon, or in two at once.
QString showsName(const TraySight &sight)
{
    QStringList kinds;
    // The order is fixed, so a row with both must say "embedding, status notifier".
    for (TrayHost::Tray kind : {TrayHost::Tray::Embedding, TrayHost::Tray::StatusNotifier}) {
        if (trayShows(sight, kind))
            kinds << trayName(kind);
    }
    return kinds.isEmpty() ? QStringLiteral("none") : kinds.join(QLatin1String(", "));
}

} // namespace

void TrayHostRulesTest::trayChoice_data()
{
    // Rows have to stream their values in the order of these columns and with the same types;
    // trayChoice() fetches them by these names.
    QTest::addColumn<QStringList>("events");
    // The tray an icon made now goes to, and whether the first balloon may go.
    QTest::addColumn<QString>("tray");
    QTest::addColumn<bool>("settled");
    // The trays that show the icon now.
    QTest::addColumn<QString>("shows");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("answered");
    QTest::addColumn<QStringList>("patiences");

    // The plain case: the question at the start gets 2 s, and nothing else is waited for.
    const QStringList watcherWait{QStringLiteral("watcher 2000")};
    // The order matters, as the lists are compared entry by entry. Rows where the waits come in
    // another order spell out their own list.
    const QStringList hostWait{QStringLiteral("watcher 2000"), QStringLiteral("host 2000")};

    QTest::newRow("no bus: Qt can only embed, and docks whenever a tray comes")
        << QStringList{"no bus", "start"} << "embedding" << true << "none" << 0 << 0
        << QStringList{};
    QTest::newRow("no bus, trayer running")
        << QStringList{"no bus", "xembed tray", "start"} << "embedding" << true << "embedding" << 0
        << 0 << QStringList{};
    // The question is still out, so the choice is open. Once it settles, later rows show it
    // staying settled while the tray itself changes.
    QTest::newRow("a bus, and the watcher not yet answered")
        << QStringList{"start"} << "none" << false << "none" << 1 << 0 << watcherWait;
    QTest::newRow("Plasma: the watcher answers with its host")
        << QStringList{"start", "answer host"} << "status notifier" << true << "status notifier"
        << 1 << 1 << watcherWait;
    QTest::newRow("a watcher without a host on Qt 5")
        << QStringList{"qt 5.15.8", "start", "answer no host"} << "none" << true << "none" << 1 << 1
        << watcherWait;
    QTest::newRow("a watcher without a host on Qt 6.4: host needed below Qt 6.8")
        << QStringList{"qt 6.4.2", "start", "answer no host"} << "none" << true << "none" << 1 << 1
        << watcherWait;
    // The choice and what is visible part ways here: a new icon goes to the status notifier,
    // though without a host nothing shows it yet.
    QTest::newRow("a watcher without a host on Qt 6.8: its owner is enough")
        << QStringList{"qt 6.8.2", "start", "answer no host"} << "status notifier" << true << "none"
        << 1 << 1 << watcherWait;
    // The signal brings a second question but no second patience, since the list still holds the
    // one from the start.
    QTest::newRow("Qt 6.4 asking once: no icon until the host, which the watcher reports")
        << QStringList{"qt 6.4.2", "start", "answer no host", "signal StatusNotifierHostRegistered",
                       "answer host"}
        << "status notifier" << true << "status notifier" << 2 << 2 << watcherWait;
    QTest::newRow("Plasma: kded's watcher before plasmashell's host, StatusNotifierHostRegistered "
                  "brings the icon")
        << QStringList{"start", "answer no host", "signal StatusNotifierHostRegistered",
                       "answer host"}
        << "status notifier" << true << "status notifier" << 2 << 2 << watcherWait;
    // The signal cannot ask while the first question is out, but it is not forgotten: the "no
    // host" answer may be older than the host, and is followed by question 2. Without it play()
    // would drop "answer host" and the row would end with "none".
    QTest::newRow("the host registers while the first question is out: asked again after it")
        << QStringList{"start", "signal StatusNotifierHostRegistered", "answer no host",
                       "answer host"}
        << "status notifier" << true << "status notifier" << 2 << 2 << watcherWait;
    QTest::newRow("the panel's host leaves: StatusNotifierHostUnregistered asks again")
        << QStringList{"start", "answer host", "signal StatusNotifierHostUnregistered",
                       "answer no host"}
        << "none" << true << "none" << 2 << 2 << watcherWait;
    QTest::newRow("an item's signal asks the watcher nothing")
        << QStringList{"start", "answer no host", "signal StatusNotifierItemRegistered"} << "none"
        << true << "none" << 1 << 1 << watcherWait;
    // Question 1 fails with no watcher, question 2 follows the new owner and question 3 the host's
    // signal. The error is not passed on as an answer, which leaves 2 answered out of 3.
    QTest::newRow("xfce4-panel's name before its selection")
        << QStringList{"start",
                       "error ServiceUnknown",
                       "watcher owned",
                       "answer no host",
                       "xembed tray comes",
                       "signal StatusNotifierHostRegistered",
                       "answer host"}
        << "status notifier" << true << "embedding, status notifier" << 3 << 2
        << QStringList{"watcher 2000", "watcher 2000", "host 2000"};
    // The same panel with its two events swapped ends in the same tray, but now the host patience
    // starts before the second watcher patience.
    QTest::newRow("xfce4-panel's name after its selection")
        << QStringList{"start", "error ServiceUnknown", "xembed tray comes", "watcher owned",
                       "answer host"}
        << "status notifier" << true << "embedding, status notifier" << 2 << 1
        << QStringList{"watcher 2000", "host 2000", "watcher 2000"};
    // The icon is already visible by embedding, yet none is chosen while the host patience runs.
    // Settled stays true from the earlier error.
    QTest::newRow("a late XEmbed tray waits 2 s for an SNI host")
        << QStringList{"start", "error ServiceUnknown", "xembed tray comes"} << "none" << true
        << "embedding" << 1 << 0 << hostWait;
    QTest::newRow("a late XEmbed tray with no SNI host after 2 s: the icon embeds")
        << QStringList{"start", "error ServiceUnknown", "xembed tray comes", "host patience over"}
        << "embedding" << true << "embedding" << 1 << 0 << hostWait;
    // The host patience still fires after the host has answered, and must not turn the choice back
    // to embedding.
    QTest::newRow("a late XEmbed tray whose host comes within the 2 s")
        << QStringList{"start",         "error ServiceUnknown", "xembed tray comes",
                       "watcher owned", "answer host",          "host patience over"}
        << "status notifier" << true << "embedding, status notifier" << 2 << 1
        << QStringList{"watcher 2000", "host 2000", "watcher 2000"};
    // Unlike an XEmbed tray that comes later, one that was there at the start is taken as soon as
    // the error says there is no watcher.
    QTest::newRow("trayer there before the program, no watcher: no wait")
        << QStringList{"xembed tray", "start", "error ServiceUnknown"} << "embedding" << true
        << "embedding" << 1 << 0 << watcherWait;
    QTest::newRow("NameHasNoOwner is no watcher either")
        << QStringList{"xembed tray", "start", "error NameHasNoOwner"} << "embedding" << true
        << "embedding" << 1 << 0 << watcherWait;
    // Not settled, unlike the late XEmbed tray: here nothing had been decided before the host
    // patience began, so the first balloon is held back as well.
    QTest::newRow("xfce4-panel up at start, its host not yet registered: 2 s for the host")
        << QStringList{"xembed tray", "start", "answer no host"} << "none" << false << "embedding"
        << 1 << 1 << hostWait;
    QTest::newRow("xfce4-panel's host registered at start")
        << QStringList{"xembed tray", "start", "answer host"} << "status notifier" << true
        << "embedding, status notifier" << 1 << 1 << watcherWait;
    QTest::newRow("GNOME without the extension, or Wayland without a host")
        << QStringList{"start", "error ServiceUnknown"} << "none" << true << "none" << 1 << 0
        << watcherWait;
    QTest::newRow("GNOME: the extension switched on later")
        << QStringList{"start", "error ServiceUnknown", "watcher owned", "answer host"}
        << "status notifier" << true << "status notifier" << 2 << 1
        << QStringList{"watcher 2000", "watcher 2000"};
    QTest::newRow("a frozen panel: 2 s, then the balloon goes without a tray")
        << QStringList{"start", "watcher patience over"} << "none" << true << "none" << 1 << 0
        << watcherWait;
    // Silence is not the same as no watcher. With ServiceUnknown this tray would be chosen at
    // once; after a mere timeout the choice stays "none".
    QTest::newRow("a frozen panel with its XEmbed tray: no icon while it does not answer")
        << QStringList{"xembed tray", "start", "watcher patience over"} << "none" << true
        << "embedding" << 1 << 0 << watcherWait;
    // NoReply leads to a new question and is not counted as an answer, so 2 questions give 1
    // answered. The new question starts no patience.
    QTest::newRow("a watcher that stopped answering is asked again (NoReply)")
        << QStringList{"start", "watcher patience over", "error NoReply", "answer host"}
        << "status notifier" << true << "status notifier" << 2 << 1 << watcherWait;
    // Both timeouts ask again, which makes 3 questions, while the single patience entry shows that
    // asking again does not extend the 2 s.
    QTest::newRow("a watcher that stopped answering is asked again (Timeout)")
        << QStringList{"start", "error Timeout", "error Timeout", "answer host"}
        << "status notifier" << true << "status notifier" << 3 << 1 << watcherWait;
    // An error from a watcher that is there counts as answered, 1 of 1, and is read as having no
    // host. It is not asked again.
    QTest::newRow("a watcher that answers with another error has answered")
        << QStringList{"start", "error UnknownProperty"} << "none" << true << "none" << 1 << 1
        << watcherWait;
    QTest::newRow("the panel quits: no tray, and the balloons go on")
        << QStringList{"start", "answer host", "watcher left"} << "none" << true << "none" << 1 << 1
        << watcherWait;
    // The old watcher's answer is void at once, so the tray falls back to "none" until the new one
    // answers, with a patience of its own.
    QTest::newRow("a new panel's watcher is asked, and the balloons go on meanwhile")
        << QStringList{"start", "answer host", "watcher owned"} << "none" << true << "none" << 2
        << 1 << QStringList{"watcher 2000", "watcher 2000"};
    // The open question may have gone to the old watcher, so its error does not end the matter:
    // question 2 follows. The new owner starts no second patience while the first question is out.
    QTest::newRow("a new watcher while a question is out: asked again after its answer")
        << QStringList{"start", "watcher owned", "error ServiceUnknown", "answer host"}
        << "status notifier" << true << "status notifier" << 2 << 1 << watcherWait;
    // The answer after the show is held while the item is listed, and passed on when the items are
    // gone: answered goes from 1 to 2 at the last event. The show starts a patience too, hence the
    // doubled list.
    QTest::newRow("GNOME keeps a gone Qt 6 item half a second: a show is answered once it is gone")
        << QStringList{"qt 6.8.2",     "start",       "answer host",   "our item listed",
                       "ask for show", "answer host", "our items gone"}
        << "status notifier" << true << "status notifier" << 2 << 2 << watcherWait + watcherWait;
    // The same events without the last one: the tray is known, but answered stays at 1 because the
    // second answer is held.
    QTest::newRow("GNOME, the Qt 6 item before still listed: the show waits")
        << QStringList{"qt 6.8.2",        "start",        "answer host",
                       "our item listed", "ask for show", "answer host"}
        << "status notifier" << true << "status notifier" << 2 << 1 << watcherWait + watcherWait;
    // The patience started by the show releases the held answer, so answered reaches 2 though the
    // item is still listed.
    QTest::newRow("a watcher that never lets go of a gone Qt 6 item: the show waits 2 s at most")
        << QStringList{"qt 6.8.2",     "start",       "answer host",          "our item listed",
                       "ask for show", "answer host", "watcher patience over"}
        << "status notifier" << true << "status notifier" << 2 << 2 << watcherWait + watcherWait;
    // No second patience either, as there is nothing to wait for: one entry, against two for the
    // same show on Qt 6.8.
    QTest::newRow("Qt 5 keeps its item at a show: the answer is not held")
        << QStringList{"start", "answer host", "our item listed", "ask for show", "answer host"}
        << "status notifier" << true << "status notifier" << 2 << 2 << watcherWait;
    // If the listed item carried over to the new watcher, its answer could be held for an item it
    // never had, and answered would stay at 1.
    QTest::newRow("a new watcher forgets the items of the one before")
        << QStringList{"qt 6.8.2",        "start",         "answer host",
                       "our item listed", "watcher owned", "answer host"}
        << "status notifier" << true << "status notifier" << 2 << 2
        << QStringList{"watcher 2000", "watcher 2000"};
    // The second show shares the answer of the question already out. Unlike a host signal in that
    // position, it brings no further question, so the count stops at 2 and not 3.
    QTest::newRow("a show asks, one question at a time")
        << QStringList{"start", "answer host", "ask for show", "ask for show", "answer host"}
        << "status notifier" << true << "status notifier" << 2 << 2 << watcherWait;
}

// Plays the row's events and compares the result. A failed QCOMPARE leaves the function, so the
// first mismatch hides those after it; the tray comes first.
void TrayHostRulesTest::trayChoice()
{
    QFETCH(QStringList, events);
    QFETCH(QString, tray);
    QFETCH(bool, settled);
    QFETCH(QString, shows);
    QFETCH(int, questions);
    QFETCH(int, answered);
    QFETCH(QStringList, patiences);
    const Outcome outcome = play(events);
    QCOMPARE(trayName(outcome.sight.tray), tray);
    QCOMPARE(outcome.sight.settled, settled);
    QCOMPARE(showsName(outcome.sight), shows);
    QCOMPARE(outcome.questions, questions);
    QCOMPARE(outcome.answered, answered);
    QCOMPARE(outcome.patiences, patiences);
}

void TrayHostRulesTest::unregisteredItem_data()
{
    QTest::addColumn<QString>("item");
    // The bus's answer for the name's process: "ours", "another's" or "error".
    QTest::addColumn<QString>("owner");
    // The watcher's items, or "error".
    QTest::addColumn<QString>("listing");
    // The bus name asked about, empty for none; whether the list was asked for.
    QTest::addColumn<QString>("askedName");
    // Also stands for whether the item was found to be ours, as that is what the list is asked
    // for.
    QTest::addColumn<bool>("listAsked");
    QTest::addColumn<bool>("registerAgain");

    // An empty listing means that the watcher answered and has no items, so ours is missing and
    // goes back.
    QTest::newRow("GNOME dropping our item") << ":1.42/StatusNotifierItem"
                                             << "ours"
                                             << ""
                                             << ":1.42" << true << true;
    QTest::newRow("our item registered again since") << ":1.42/StatusNotifierItem"
                                                     << "ours"
                                                     << ":1.42/StatusNotifierItem"
                                                     << ":1.42" << true << false;
    QTest::newRow("another program's item unregistered") << ":1.77/StatusNotifierItem"
                                                         << "another's"
                                                         << ""
                                                         << ":1.77" << false << false;
    // The name ends before the "@", giving ":1.42". The listing holds an item, but that of another
    // name, so ours still counts as dropped.
    QTest::newRow("our item, named NAME@/PATH") << ":1.42@/StatusNotifierItem"
                                                << "ours"
                                                << ":1.9@/StatusNotifierItem"
                                                << ":1.42" << true << true;
    QTest::newRow("our item under its well-known name")
        << "org.kde.StatusNotifierItem-4242-1/StatusNotifierItem"
        << "ours"
        << ""
        << "org.kde.StatusNotifierItem-4242-1" << true << true;
    // With no name there is nobody to ask about, so "ours" in the owner column is never used.
    QTest::newRow("an item that names no bus name") << "/StatusNotifierItem"
                                                    << "ours"
                                                    << ""
                                                    << "" << false << false;
    QTest::newRow("an item whose owner has left the bus") << ":1.42/StatusNotifierItem"
                                                          << "error"
                                                          << ""
                                                          << ":1.42" << false << false;
    // Not knowing is not the same as dropped: without a list nothing is registered again.
    QTest::newRow("a watcher that cannot list its items") << ":1.42/StatusNotifierItem"
                                                          << "ours"
                                                          << "error"
                                                          << ":1.42" << true << false;
}

// Walks the same chain of questions for a row: the name from the item, then its process, then the
// watcher's list. A "no" ends it, and the later results are false.
void TrayHostRulesTest::unregisteredItem()
{
    QFETCH(QString, item);
    QFETCH(QString, owner);
    QFETCH(QString, listing);
    QFETCH(QString, askedName);
    QFETCH(bool, listAsked);
    QFETCH(bool, registerAgain);
    constexpr qint64 ourPid = 4242;
    const QString name = itemBusName(item);
    QCOMPARE(name, askedName);
    // The first field says whether the bus answered at all. "another's" becomes 4243 against our
    // 4242, and an empty name stops before the process is compared.
    const bool ours = !name.isEmpty()
        && itemIsOurs({owner != QLatin1String("error"),
                       owner == QLatin1String("ours") ? ourPid : ourPid + 1, ourPid});
    QCOMPARE(ours, listAsked);
    // SkipEmptyParts turns an empty listing into an empty list instead of a list with one empty
    // item. For "error" the split text does not hold the item either, so it is the false flag that
    // keeps it from counting as dropped.
    const bool dropped = ours
        && itemDropped({item, listing != QLatin1String("error"),
                        listing.split(QLatin1Char(','), Qt::SkipEmptyParts)});
    QCOMPARE(dropped, registerAgain);
}

// Makes a main() with a QCoreApplication, so the test runs without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TrayHostRulesTest)
#include "TrayHostRulesTest.moc"
