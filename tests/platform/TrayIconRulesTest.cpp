// SPDX-License-Identifier: MIT
#include "platform/TrayIconRules.h"

#include <QtTest>

// Checks the rules for the tray icon by comparing their answers with tables of expected values, so
// no real tray, bus or window takes part. Qt Test runs each slot ending in _data first and then
// calls its partner once for each row. The showing rows are runs of events, which play() feeds one
// by one through iconStep(), carrying the state from step to step and adding up what the steps ask
// for. The other two tests have no history: a row describes a single situation, and the functions
// under test judge it directly.
class TrayIconRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void showing_data();
    void showing();
    void freshCopies_data();
    void freshCopies();
    void onScreen_data();
    void onScreen();
};

namespace {

// What TrayIcon did with Qt's icon over a run of events.
struct Outcome
{
    // Stays "none" for as long as no step asks for an icon to be made.
    QString made = QStringLiteral("none");
    bool visible = false;
    int questions = 0;
    int registrations = 0;
};

// Plays the events, one a string, as TrayIcon meets them: "tray sni", "tray embedding" and "tray
// none" (TrayHost's choice changed to that), "show" and "hide" (the settings window hidden and
// shown), "answered" (the watcher has just answered), "dropped" (the watcher forgot our item).
Outcome play(const QStringList &events)
{
    // Two states run side by side: showing is what the rules remember between events, outcome is
    // what their steps have led to. The second also feeds back into the first, since a "dropped"
    // event tells the rules whether the icon was visible just before it.
    Outcome outcome;
    IconShowing showing;
    for (const QString &event : events) {
        // Only a starting value: every known word replaces it, and an unknown one ends the run in
        // qFatal, so a misspelt event in a row cannot pass for a show.
        IconEvent happened{IconEvent::Show};
        if (event == QLatin1String("tray sni"))
            happened = {IconEvent::TrayChanged, TrayHost::Tray::StatusNotifier};
        else if (event == QLatin1String("tray embedding"))
            happened = {IconEvent::TrayChanged, TrayHost::Tray::Embedding};
        else if (event == QLatin1String("tray none"))
            happened = {IconEvent::TrayChanged, TrayHost::Tray::None};
        else if (event == QLatin1String("show"))
            happened = {IconEvent::Show};
        else if (event == QLatin1String("hide"))
            happened = {IconEvent::Hide};
        else if (event == QLatin1String("answered"))
            happened = {IconEvent::Answered};
        else if (event == QLatin1String("dropped"))
            happened = {IconEvent::Dropped, TrayHost::Tray::None, outcome.visible};
        else
            qFatal("unknown event %s", qPrintable(event));
        // The new state has to be stored before the next event, and before the kind is read below,
        // because onStatusNotifier must describe the icon this step makes.
        const IconStep step = iconStep(showing, happened);
        showing = step.showing;
        if (step.make) {
            const QString kind = showing.onStatusNotifier ? QStringLiteral("status notifier")
                                                          : QStringLiteral("embedding");
            // A second make is recorded under a name that no row expects, so a rule that made the
            // icon twice would fail the comparison whichever tray it chose.
            outcome.made =
                outcome.made == QLatin1String("none") ? kind : QStringLiteral("a second icon");
        }
        // Hiding is applied before showing, so a step that asks for both ends with the icon
        // visible.
        if (step.hide)
            outcome.visible = false;
        if (step.show)
            outcome.visible = true;
        // Both totals run over all the events, so a row sees a question even when a later event
        // made its answer pointless.
        outcome.questions += step.ask;
        outcome.registrations += step.registersAgain;
    }
    return outcome;
}

} // namespace

void TrayIconRulesTest::showing_data()
{
    QTest::addColumn<QStringList>("events");
    // The icon made, for which tray.
    QTest::addColumn<QString>("made");
    QTest::addColumn<bool>("visible");
    // Fresh answers asked of the watcher, and registrations made again after a drop.
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("registrations");

    QTest::newRow("no tray yet: no icon")
        << QStringList{"show", "tray none"} << "none" << false << 0 << 0;
    QTest::newRow("trayer: the icon shows at once")
        << QStringList{"tray embedding", "show"} << "embedding" << true << 0 << 0;
    QTest::newRow("an icon wanted before its tray came shows when made")
        << QStringList{"show", "tray embedding"} << "embedding" << true << 0 << 0;
    QTest::newRow("an icon made while the settings window is open stays hidden")
        << QStringList{"tray embedding"} << "embedding" << false << 0 << 0;
    // The later tray must neither make another icon nor change the kind: made stays "embedding"
    // and the icon stays visible.
    QTest::newRow("a D-Bus tray after the icon embedded: Qt keeps its first choice")
        << QStringList{"show", "tray embedding", "tray sni"} << "embedding" << true << 0 << 0;
    QTest::newRow("the panel gone and back: still the one icon")
        << QStringList{"show", "tray sni", "tray none", "tray sni"} << "status notifier" << true
        << 0 << 0;
    // The order decides. Here the icon exists before it is wanted, so the show has to ask first;
    // when the wish comes before the tray, as in "show", "tray sni", the icon appears with no
    // question.
    QTest::newRow("Qt 5's D-Bus icon waits for a fresh answer of the watcher")
        << QStringList{"tray sni", "show"} << "status notifier" << false << 1 << 0;
    QTest::newRow("Qt 5's D-Bus icon shows once the watcher has answered")
        << QStringList{"tray sni", "show", "answered"} << "status notifier" << true << 1 << 0;
    QTest::newRow("a D-Bus icon made right after the watcher's answer shows at once")
        << QStringList{"show", "tray sni"} << "status notifier" << true << 0 << 0;
    // Hiding cancels the wait, so the late answer shows nothing, but the question already asked
    // still counts.
    QTest::newRow("the settings window opened before the answer came")
        << QStringList{"tray sni", "show", "hide", "answered"} << "status notifier" << false << 1
        << 0;
    QTest::newRow("an answer nobody waits for shows nothing")
        << QStringList{"tray sni", "answered"} << "status notifier" << false << 0 << 0;
    QTest::newRow("the settings window takes the icon away")
        << QStringList{"show", "tray embedding", "hide"} << "embedding" << false << 0 << 0;
    QTest::newRow("GNOME dropping the item: registered again after a fresh answer")
        << QStringList{"show", "tray sni", "dropped", "answered"} << "status notifier" << true << 1
        << 1;
    // Set beside the row above, this shows that the drop itself hides the icon, asks, and counts
    // the registration; the answer only brings the icon back.
    QTest::newRow("GNOME dropping the item, the answer still to come")
        << QStringList{"show", "tray sni", "dropped"} << "status notifier" << false << 1 << 1;
    // Drops one to three each cost a question and a registration. The fourth changes nothing, so
    // the icon stays visible and both totals stop at 3.
    QTest::newRow("GNOME dropping every item: three registrations per show")
        << QStringList{"show",     "tray sni", "dropped",  "answered", "dropped",
                       "answered", "dropped",  "answered", "dropped",  "answered"}
        << "status notifier" << true << 3 << 3;
    // The first four drops give 3 and 3 as above. The new show asks once, making 4 questions, and
    // the drop after its answer is dealt with again, making 5 questions and 4 registrations.
    QTest::newRow("GNOME dropping every item: the next show gets three more")
        << QStringList{"show",     "tray sni", "dropped",  "answered", "dropped",
                       "answered", "dropped",  "answered", "dropped",  "hide",
                       "show",     "answered", "dropped",  "answered"}
        << "status notifier" << true << 5 << 4;
    QTest::newRow("a drop while the settings window is open")
        << QStringList{"show", "tray sni", "hide", "dropped"} << "status notifier" << false << 0
        << 0;
    // The single question comes from the show. The icon is not visible yet when the drop arrives,
    // so the drop adds neither a question nor a registration.
    QTest::newRow("a drop before the icon was shown")
        << QStringList{"tray sni", "show", "dropped"} << "status notifier" << false << 1 << 0;
    // The icon is visible here, so only its kind keeps the drop from having an effect.
    QTest::newRow("a drop on an XEmbed tray")
        << QStringList{"show", "tray embedding", "dropped"} << "embedding" << true << 0 << 0;
    QTest::newRow("a drop before the icon is made")
        << QStringList{"show", "dropped"} << "none" << false << 0 << 0;
}

void TrayIconRulesTest::showing()
{
    QFETCH(QStringList, events);
    QFETCH(QString, made);
    QFETCH(bool, visible);
    QFETCH(int, questions);
    QFETCH(int, registrations);
    const Outcome outcome = play(events);
    // A failed QCOMPARE leaves the function, so a wrong kind of icon is reported before the values
    // that may follow from it.
    QCOMPARE(outcome.made, made);
    QCOMPARE(outcome.visible, visible);
    QCOMPARE(outcome.questions, questions);
    QCOMPARE(outcome.registrations, registrations);
}

// Fresh copies are expected only where three things meet: LXQt's theme comes first, the icon was
// shown before, and it is not visible now. An icon already visible needs nothing under either
// theme tried.
void TrayIconRulesTest::freshCopies_data()
{
    QTest::addColumn<QString>("platformTheme");
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("action");

    QTest::newRow("LXQt's theme, back after the settings window")
        << "lxqt" << true << false << "fresh copies";
    QTest::newRow("LXQt's theme, the first show") << "lxqt" << false << false << "show";
    QTest::newRow("LXQt's theme, already shown") << "lxqt" << true << true << "nothing";
    // The theme may be a list parted by colons, and only its first entry counts: "lxqt:gtk3" gets
    // fresh copies, "gtk3:lxqt" a plain show.
    QTest::newRow("LXQt's theme with a fallback") << "lxqt:gtk3" << true << false << "fresh copies";
    QTest::newRow("LXQt's theme in capitals") << "LXQt" << true << false << "fresh copies";
    QTest::newRow("LXQt's theme as the fallback only") << "gtk3:lxqt" << true << false << "show";
    QTest::newRow("Plasma's theme") << "kde" << true << false << "show";
    QTest::newRow("GTK's theme (GNOME, Xfce)") << "gtk3" << true << false << "show";
    QTest::newRow("the portal's theme") << "xdgdesktopportal" << true << false << "show";
    QTest::newRow("no platform theme (openbox, sway, Windows)") << "" << true << false << "show";
    QTest::newRow("no platform theme, already shown") << "" << true << true << "nothing";
}

void TrayIconRulesTest::freshCopies()
{
    QFETCH(QString, platformTheme);
    QFETCH(bool, shownBefore);
    QFETCH(bool, visible);
    QFETCH(QString, action);
    // Indexed by the number of the action, so the order must follow the enumerators of
    // iconShowAction()'s result, and a new action needs its name here.
    const char *names[] = {"nothing", "show", "fresh copies"};
    // The rows give shownBefore ahead of visible, but the braces take visible first. Both are
    // bool, so a swap would compile unnoticed.
    QCOMPARE(QLatin1String(names[int(iconShowAction({visible, shownBefore, platformTheme}))]),
             action);
}

void TrayIconRulesTest::onScreen_data()
{
    QTest::addColumn<bool>("made");
    QTest::addColumn<bool>("statusNotifier");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("clickedOn");
    QTest::addColumn<bool>("embeddingShows");
    QTest::addColumn<bool>("statusNotifierShows");
    QTest::addColumn<bool>("onScreen");
    // Qt's balloon beside the icon rather than the notification service.
    QTest::addColumn<bool>("balloon");
    // The day's verse undelivered leaves the program unseen.
    QTest::addColumn<bool>("unseen");

    QTest::newRow("no tray yet: no icon, the verse to the notification service")
        << false << false << false << false << false << false << false << false << true;
    QTest::newRow("trayer showing the icon")
        << true << false << true << false << true << false << true << true << false;
    QTest::newRow("no bus, no tray yet: an embedding icon nowhere to dock")
        << true << false << true << false << false << false << false << false << true;
    QTest::newRow("Plasma's tray showing the icon")
        << true << true << true << false << false << true << true << false << false;
    // What counts is the tray of the icon's own kind: embeddingShows is true, yet a status
    // notifier icon gains nothing from it.
    QTest::newRow("an XEmbed tray beside a D-Bus icon does not show it")
        << true << true << true << false << true << false << false << false << true;
    QTest::newRow("a D-Bus icon whose host has left")
        << true << true << true << false << false << false << false << false << true;
    // A click proves that the icon can be seen, so it outweighs statusNotifierShows being false.
    QTest::newRow("a D-Bus icon clicked on, whatever the watcher said")
        << true << true << true << true << false << false << true << false << false;
    // The balloon does not depend on the icon being visible: onScreen is false while balloon stays
    // true.
    QTest::newRow("hidden while the settings window is open")
        << true << false << false << false << true << false << false << true << true;
}

void TrayIconRulesTest::onScreen()
{
    QFETCH(bool, made);
    QFETCH(bool, statusNotifier);
    QFETCH(bool, visible);
    QFETCH(bool, clickedOn);
    QFETCH(bool, embeddingShows);
    QFETCH(bool, statusNotifierShows);
    QFETCH(bool, onScreen);
    QFETCH(bool, balloon);
    QFETCH(bool, unseen);
    // Six bools in a row, matched by position alone, so their order must stay that of IconSight's
    // fields.
    const IconSight icon{made,      statusNotifier, visible,
                         clickedOn, embeddingShows, statusNotifierShows};
    QCOMPARE(iconOnScreen(icon), onScreen);
    QCOMPARE(balloonBesideIcon(icon), balloon);
    QCOMPARE(unseenAfterUndelivered(true, icon), unseen);
    // The close notice undelivered leaves nobody without a sign of the program.
    QVERIFY(!unseenAfterUndelivered(false, icon));
}

// Runs under a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TrayIconRulesTest)
#include "TrayIconRulesTest.moc"
