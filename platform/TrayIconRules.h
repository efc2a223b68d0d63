// SPDX-License-Identifier: MIT
#pragma once

#include "platform/TrayHost.h"

#include <QString>

// The rules by which TrayIcon shows its icon and sends its messages, on every system. TrayIcon
// only acts on them (makes, shows and hides Qt's icon, asks TrayHost, sends); every choice is here.

// GNOME's AppIndicator extension (46) drops the item by a race of its own in about one run in six
// under load (8 of 50 with Qt 5), so three registrations in a row all dropped are rarer than 1 in
// 200; a watcher that drops every item gets no more than this many for each show of the icon.
constexpr int kRegistrationsPerShow = 3;

// Where the icon stands with its showing.
struct IconShowing
{
    // Qt's icon is made, for a StatusNotifierItem tray or an embedding one.
    bool made = false;
    bool onStatusNotifier = false;
    // The program wants the icon shown (the settings window is hidden).
    bool wanted = false;
    // Qt 5's D-Bus icon asks its watcher with blocking calls whenever it is shown, so it is shown
    // only once the watcher has just answered a question of the program's own.
    bool showWhenAnswered = false;
    // Registrations made again after a watcher dropped the item, left for this show.
    int registrationsLeft = 0;
};

struct IconEvent
{
    enum Kind {
        // TrayHost::changed, with TrayHost's `tray` now.
        TrayChanged,
        Show,
        Hide,
        // TrayHost::answered.
        Answered,
        // TrayHost::itemDropped, with Qt's icon `visible` or not.
        Dropped,
    };
    Kind kind;
    TrayHost::Tray tray = TrayHost::Tray::None;
    bool visible = false;
};

struct IconStep
{
    IconShowing showing;
    // Make Qt's icon now, for showing.onStatusNotifier's kind of tray.
    bool make = false;
    // Show Qt's icon now (see iconShowAction), hide it, ask the watcher for a fresh answer.
    bool show = false;
    bool hide = false;
    bool ask = false;
    // The item is registered again after a drop.
    bool registersAgain = false;
};

IconStep iconStep(const IconShowing &before, const IconEvent &event);

// A show of Qt's icon.
struct IconShow
{
    bool visible = false;
    bool shownBefore = false;
    // The platform theme as QT_QPA_PLATFORMTHEME names it (a list, the first one used).
    QString platformTheme;
};
enum class IconShowAction {
    // It is shown already.
    Nothing,
    Show,
    // Give the icon a new copy of the menu and of the picture first.
    ShowWithFreshCopies,
};
IconShowAction iconShowAction(const IconShow &show);

// Qt's icon and what the tray said of it.
struct IconSight
{
    bool made = false;
    bool onStatusNotifier = false;
    bool visible = false;
    // A click on the icon came, so it is on screen whatever the desktop said.
    bool clickedOn = false;
    // The trays of each kind show the icon now (TrayHost::shows).
    bool embeddingShows = false;
    bool statusNotifierShows = false;
};
bool iconOnScreen(const IconSight &icon);

// A message goes as Qt's balloon beside the icon, or to the desktop's notification service.
bool balloonBesideIcon(const IconSight &icon);

// A message the notification service did not deliver leaves the program unseen where it was the
// day's verse and no icon is on screen either.
bool unseenAfterUndelivered(bool daysVerse, const IconSight &icon);
