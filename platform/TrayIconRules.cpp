// SPDX-License-Identifier: MIT
#include "platform/TrayIconRules.h"

#include <QStringList>

IconStep iconStep(const IconShowing &before, const IconEvent &event)
{
    IconStep step;
    IconShowing &showing = step.showing;
    showing = before;
    switch (event.kind) {
    case IconEvent::TrayChanged:
        // Qt makes the same choice when the first icon is made, and keeps it for the whole run;
        // on a D-Bus tray this comes right after the watcher's answer.
        if (showing.made || event.tray == TrayHost::Tray::None)
            break;
        showing.made = true;
        showing.onStatusNotifier = event.tray == TrayHost::Tray::StatusNotifier;
        step.make = true;
        step.show = showing.wanted;
        break;
    case IconEvent::Show:
        showing.wanted = true;
        showing.registrationsLeft = kRegistrationsPerShow;
        if (!showing.made)
            break;
        if (showing.onStatusNotifier) {
            showing.showWhenAnswered = true;
            step.ask = true;
        } else {
            step.show = true;
        }
        break;
    case IconEvent::Hide:
        showing.wanted = false;
        showing.showWhenAnswered = false;
        step.hide = showing.made;
        break;
    case IconEvent::Answered:
        if (showing.made && showing.showWhenAnswered && showing.wanted) {
            showing.showWhenAnswered = false;
            step.show = true;
        }
        break;
    case IconEvent::Dropped:
        // Qt registers its item with the watcher only when the icon is shown, so it is shown anew.
        if (!showing.made || !showing.onStatusNotifier || !showing.wanted || !event.visible
            || showing.registrationsLeft == 0)
            break;
        --showing.registrationsLeft;
        showing.showWhenAnswered = true;
        step.hide = true;
        step.ask = true;
        step.registersAgain = true;
        break;
    }
    return step;
}

IconShowAction iconShowAction(const IconShow &show)
{
    if (show.visible)
        return IconShowAction::Nothing;
    // LXQt's platform theme makes its StatusNotifierItem anew at every show and exports the
    // menu again, while the menu still carries the marker of the export before: libdbusmenu-qt
    // then takes the menu as exported and sends it without entries ("No id for action"), so
    // the menu is empty and Quit out of reach. A menu that was never exported goes out whole,
    // so every show after the first gets a new copy of the menu there.
    // The new item also skips a picture whose cache key it takes for the one it has, and now and
    // then finds the key of an item before it there (seen after the third show, one run in ten):
    // it then shows no picture. A copy of the icon has a key no item has seen.
    // Elsewhere a copy would do harm: Qt 5.15's setContextMenu disconnects the new menu instead
    // of the old one, so both would open at a right click.
    const bool themeRemakesItem =
        show.platformTheme.split(u':').value(0).compare(QLatin1String("lxqt"), Qt::CaseInsensitive)
        == 0;
    return show.shownBefore && themeRemakesItem ? IconShowAction::ShowWithFreshCopies
                                                : IconShowAction::Show;
}

// Where the icon is, the program is not invisible, whatever became of a notification.
bool iconOnScreen(const IconSight &icon)
{
    return icon.made && icon.visible
        && (icon.clickedOn
            || (icon.onStatusNotifier ? icon.statusNotifierShows : icon.embeddingShows));
}

// On a StatusNotifierItem tray Qt's own balloon would offer no click and would swap the icon for
// a warning; before the icon is made, or where no embedding tray has it, it would go nowhere.
bool balloonBesideIcon(const IconSight &icon)
{
    return icon.made && !icon.onStatusNotifier && icon.embeddingShows;
}

bool unseenAfterUndelivered(bool daysVerse, const IconSight &icon)
{
    return daysVerse && !iconOnScreen(icon);
}
