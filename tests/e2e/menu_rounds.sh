#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tray icon's menu stays one menu however often the settings window has come and gone: after
# two rounds of it (a click on the icon, then its close box), a right click on the icon opens
# exactly one popup menu, and one Escape leaves none open.
#   xembed  Qt's XEmbed icon in trayer, without a session bus; the program draws the menu.
#   sni     the item in xfce4-panel's systray, which draws the menu the program exports.
# Usage: menu_rounds.sh CASE
set -euo pipefail
# shellcheck source=tests/e2e/sni_session.sh
source "$(dirname "$0")/sni_session.sh"

case_name=${1:?case}

# popup_menus_after MARK [PID...]: the map lines, after MARK, of the popup menus of the program
# (or of each PID), as menu_after tells a menu.
popup_menus_after() {
    local mark=$1 pids
    shift
    pids=$(printf '%s ' "${@:-$APP_PID}")
    awk -v mark="$mark" -v pids=" $pids" "$AWK_FIELD"'
        NR > mark && field("event") == "map" && index(pids, " " field("pid") " ") &&
        (field("type") ~ /menu/ || (field("override") == "1" && field("type") == "normal")) {
            print "line=" NR, $0
        }' "$E2E_TMP/events.log"
}
popup_menu_shown_after() { [[ -n $(popup_menus_after "$@") ]]; }

# expect_one_menu WINDOW PID...: a right click on WINDOW opens one popup menu of the PIDs, and
# Escape closes it. A second menu opened by the same click is mapped before the first one takes
# the key, so the X server reports both before the first one's unmap.
expect_one_menu() {
    local window=$1 mark menu
    shift
    mark=$(events_mark)
    click "$window" 3
    wait_until "$E2E_PATIENCE" popup_menu_shown_after "$mark" "$@" || fail "the right click opened no menu"
    menu=$(popup_menus_after "$mark" "$@" | head -n 1)
    xdotool key Escape
    wait_until "$E2E_PATIENCE" unmapped "$menu" || fail "Escape did not close the menu"
    local menus
    menus=$(popup_menus_after "$mark" "$@" | wc -l)
    ((menus == 1)) || fail "the right click opened $menus menus: $(popup_menus_after "$mark" "$@")"
    local pid
    for pid in "$@"; do
        windows_of "$pid" | awk "$AWK_FIELD"'field("type") ~ /menu/ { found = 1 } END { exit found }' ||
            fail "a menu stays open after Escape: $(windows_of "$pid")"
    done
}

# systray_with_item: the systray's window in the panel, once it holds an item.
systray_with_item() {
    windows_of "$systray" | awk -v panel="$PANEL_PID" "$AWK_FIELD"'
        field("in") == panel && field("geom") !~ /^1x/ { print field("id"); exit }'
}

case $case_name in
xembed)
    session_open 3 up
    for round in 1 2; do
        click "$(tray_icon)" 1
        wait_until "$E2E_PATIENCE" settings_shown || fail "round $round: the click showed no settings window"
        mark=$(events_mark)
        wmctrl -i -c "$(settings_window)"
        wait_until "$E2E_PATIENCE" tray_icon_docked || fail "round $round: the icon did not come back"
        # The icon takes a press as a click on the close notice while the notice is up.
        wait_balloon_gone "$(wait_balloon "$mark")"
    done
    expect_one_menu "$(tray_icon)" "$APP_PID"
    ;;
sni)
    sni_session_start dunst
    settings_seed 'mainwindow\displyTime=3'
    app_start
    wait_until "$E2E_PATIENCE" item_registered || fail "the program registered no item"
    for round in 1 2; do
        item_call Activate 0 0
        wait_until "$E2E_PATIENCE" settings_shown || fail "round $round: Activate showed no settings window"
        wait_until "$E2E_PATIENCE" eval '! item_registered' || fail "round $round: the item stayed while the window shows"
        wmctrl -i -c "$(settings_window)"
        wait_until "$E2E_PATIENCE" item_registered || fail "round $round: the item did not come back"
    done
    # The systray plugin runs in a process of its own, whose window in the panel holds the
    # program's item, the only one; it draws the menu, and the program would draw its own at a
    # ContextMenu call. The window is a pixel wide while it holds no item.
    systray=$(bus_name_pid "$WATCHER")
    plugin=
    wait_until "$E2E_PATIENCE" eval 'plugin=$(systray_with_item); [[ -n $plugin ]]' ||
        fail "the systray shows no item: $(windows_of "$systray")"
    settled_hash "$plugin" >/dev/null
    expect_one_menu "$plugin" "$systray" "$APP_PID"
    [[ $(menu_labels) == "Today verse...;About...;Settings...;Quit" ]] || fail "the menu lists '$(menu_labels)'"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
note "passed: $case_name"
