#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program on LXQt as an LXQt session starts it: lxqt-panel's Status Notifier plugin as the
# tray, lxqt-notificationd as the notification server, and lxqt-qtplugin as the program's
# platform theme, which brings a tray icon of its own. Its item is made anew every time the
# icon comes back after the settings window, and its menu must come back whole each time.
# Usage: lxqt.sh CASE
set -euo pipefail
# shellcheck source=tests/e2e/sni_session.sh
source "$(dirname "$0")/sni_session.sh"
leaks_left_to_the_desktop

case_name=${1:?case}

# The panel finds its panel.conf only with /usr/share among the configuration folders.
LXQT_CONFIG_DIRS=/etc/xdg:/usr/share

lxqt_session_start() {
    session_begin
    x_server_start
    session_bus_start
    openbox_start
    XDG_CONFIG_DIRS=$LXQT_CONFIG_DIRS XDG_DATA_DIRS=$SYSTEM_DATA_DIRS \
        lxqt-panel >"$E2E_TMP/panel.log" 2>&1 &
    session_pids+=($!)
    wait_until "$E2E_PATIENCE" bus_has_owner "$WATCHER" || fail "the panel did not start the watcher"
    wait_until "$E2E_PATIENCE" host_registered || fail "the panel registered no StatusNotifierItem host"
    XDG_CONFIG_DIRS=$LXQT_CONFIG_DIRS XDG_DATA_DIRS=$SYSTEM_DATA_DIRS \
        lxqt-notificationd >"$E2E_TMP/notificationd.log" 2>&1 &
    SERVER_PID=$!
    session_pids+=($!)
    wait_until "$E2E_PATIENCE" bus_has_owner "$NOTIFICATIONS" || fail "lxqt-notificationd did not start"
    events_watch_start
    sni_notify_monitor
    # The program's environment in an LXQt session.
    export XDG_CURRENT_DESKTOP=LXQt QT_QPA_PLATFORMTHEME=lxqt
}

# lxqt-qtplugin registers its item under the bus connection's unique name, not under a name
# that holds the pid, so the program's item is the one whose connection is the program's.
item_service() {
    local entry service
    for entry in $(registered_items); do
        service=${entry%%/*}
        [[ $(bus_name_pid "$service") == "$APP_PID" ]] && echo "$service"
    done | tail -n 1
}

item_has_picture() { item_property IconPixmap | grep -q '^(<\[('; }

expect_whole_menu() {
    local entries
    entries=$(menu_labels)
    [[ $entries == "Today verse...;About...;Settings...;Quit" ]] || fail "$1: the menu lists '$entries'"
    wait_until "$E2E_PATIENCE" item_has_picture || fail "$1: the item has no picture: $(item_property IconPixmap)"
}

# settings_round: opens the settings window from the item and closes it by its close box.
settings_round() {
    item_call Activate 0 0
    wait_until "$E2E_PATIENCE" settings_shown || fail "Activate did not show the settings window"
    wait_until "$E2E_PATIENCE" eval '! item_registered' || fail "the item stayed while the window shows"
    wmctrl -i -c "$(settings_window)"
    wait_until "$E2E_PATIENCE" settings_hidden || fail "the close box did not hide the window"
    wait_until "$E2E_PATIENCE" item_registered || fail "the item did not come back"
}

# notification_card: lxqt-notificationd's card on screen, "" while there is none.
notification_card() { windows_of "$SERVER_PID" | awk "$AWK_FIELD"'{ print field("id"); exit }'; }
card_shown() { [[ -n $(notification_card) ]]; }
card_gone() { [[ -z $(notification_card) ]]; }

# click_read: a click on the card's "Read", the full-width button along its bottom.
click_read() {
    local line w h x y
    line=$(window_line "$(notification_card)")
    IFS='x+' read -r w h x y <<<"$(field geom "$line")"
    pointer_to $((x + w / 2)) $((y + h - 39))
    xdotool click 1
}

case $case_name in
read-once)
    # The card stays after its action on LXQt, so the program closes it: a second click has
    # nothing to hit, and one reading window opens.
    lxqt_session_start
    settings_seed 'mainwindow\displyTime=30'
    app_start
    wait_notify 0 >/dev/null
    wait_until "$E2E_PATIENCE" card_shown || fail "lxqt-notificationd shows no card"
    # The card settles its size once it has laid out the text.
    settled_hash "$(notification_card)" >/dev/null
    click_read
    wait_until "$E2E_PATIENCE" count_is readers 1 || fail "no reading dialog opened"
    wait_until "$E2E_PATIENCE" closed_count_above 0 || fail "the taken notification was not closed"
    wait_until "$E2E_PATIENCE" card_gone || fail "the card stayed after Read"
    xdotool click 1
    sleep 1
    count_is readers 1 || fail "$(readers | wc -l) reading dialogs opened"
    ;;
menu-rounds)
    lxqt_session_start
    settings_seed 'mainwindow\displyTime=3'
    app_start
    wait_until "$E2E_PATIENCE" item_registered || fail "the program registered no item"
    expect_whole_menu "at start"
    for round in 1 2 3 4 5 6; do
        settings_round
        # The panel reads the new item's menu at once; the program answers it before this does.
        wait_until "$E2E_PATIENCE" eval '[[ -n $(menu_entries) ]]' || fail "round $round: the menu is empty"
        expect_whole_menu "after settings window $round"
    done
    ! grep -q 'No id for action' "$APP_LOG" || fail "the menu's export lost its entries"
    quit_by_menu
    expect_todays_entry
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
note "passed: $case_name"
