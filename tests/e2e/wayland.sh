#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A Wayland session: the program runs on a headless weston, with a StatusNotifierItem host
# (xfce4-panel's systray, which itself runs on X11) on a private session bus.
#   smoke       the host is up from the start: the program registers its item, sends the day's
#               verse as a notification, opens the reading dialog from the item's menu and the
#               settings window on Activate, and SIGTERM ends it with 0 after writing data.dat. Its
#               windows carry the app_id of its desktop entry.
#   late-panel  no host when the program starts, only a notification server (dunst, on the
#               panel's X display): the day's verse still comes and its "Read" opens one reading
#               dialog. The panel comes 5 s after the program, and the item appears and works.
# Usage: wayland.sh [CASE], CASE smoke (the default) or late-panel.
set -euo pipefail
# shellcheck source=tests/e2e/sni_session.sh
source "$(dirname "$0")/sni_session.sh"

case_name=${1:-smoke}
case $case_name in
smoke | late-panel) ;;
*) fail "unknown case $case_name" ;;
esac
session_begin

# ---- the tray host: xfce4-panel with its systray, on an X server of its own -------------------
x_server_start
PANEL_DISPLAY=$DISPLAY
session_bus_start
sni_notify_monitor
sni_panel_config 30
# The panel is a GTK program, which prefers Wayland once weston is up: keep it on its X display.
panel_up() {
    sni_xfconfd_start
    DISPLAY=$PANEL_DISPLAY GDK_BACKEND=x11 sni_panel_start
}
if [[ $case_name == smoke ]]; then
    panel_up
else
    sni_dunst
    wait_until "$E2E_PATIENCE" bus_has_owner "$NOTIFICATIONS" || fail "dunst did not take $NOTIFICATIONS"
fi
# Nothing but the panel and the notification server uses X.
unset DISPLAY

# ---- the compositor, with its scene graph readable ---------------------------------------------
XDG_DATA_DIRS=$SYSTEM_DATA_DIRS weston --backend=headless-backend.so --socket=quillmere-wl \
    --idle-time=0 --debug --no-config >"$E2E_TMP/weston.log" 2>&1 &
session_pids+=($!)
wait_until "$E2E_PATIENCE" test -S "$XDG_RUNTIME_DIR/quillmere-wl" || fail "weston did not start"
export WAYLAND_DISPLAY=quillmere-wl QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland
# Under the sanitizers: the Wayland plugin's own leaks are suppressed by function name, which only
# the full unwinder records (libwayland and Mesa have no frame pointers).
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0

# The program's top-level windows as weston sees them, one "title app_id" line each.
toplevels() {
    timeout 5 weston-debug scene-graph 2>/dev/null |
        awk -v pid="PID $APP_PID," '$0 ~ pid && /top-level window/ { print }'
}
count_toplevels() { toplevels | grep -c "$1" || true; }
toplevels_are() { [[ $(count_toplevels "'Quillmere'") == "$1" ]]; }

# The day's verse goes out as a notification.
days_notification() {
    local call
    while IFS= read -r call; do
        [[ $(field summary "$call") == "Today Bible verse" ]] && { echo "$call"; return 0; }
    done < <(notify_calls)
    return 0
}
notified() { [[ -n $(days_notification) ]]; }
expect_days_notification() {
    wait_until "$E2E_PATIENCE" notified || fail "no notification of the day's verse"
    expect_field "$(days_notification)" app Quillmere "the app name of the day's notification"
}

# ---- the program ------------------------------------------------------------------------------
settings_seed 'mainwindow\displyTime=3'
case $case_name in
smoke)
    app_start
    wait_until "$E2E_PATIENCE" item_registered || fail "the program registered no StatusNotifierItem"
    note "item $(item_service)"
    expect_days_notification
    toplevels_are 0 || fail "a window is shown at start: $(toplevels)"

    # "Today verse..." from the item's menu.
    menu_click "Today verse..."
    wait_until "$E2E_PATIENCE" toplevels_are 1 || fail "'Today verse...' opened no reading dialog: $(toplevels)"
    # The app_id names the packaged desktop entry.
    app_id=$(toplevels | sed -n "s/.*top-level window 'Quillmere' of \([^,]*\),.*/\1/p" | head -n 1)
    [[ -f $(dirname "$0")/../../packaging/$app_id.desktop ]] ||
        fail "the dialog's app_id '$app_id' names no desktop entry of the program"
    ;;
late-panel)
    started=$SECONDS
    app_start
    expect_days_notification
    # A notification server is there, so the program need not show a window to be seen.
    toplevels_are 0 || fail "a window is shown at start: $(toplevels)"
    item_registered && fail "an item is registered with no watcher on the bus"

    # "Read", taken as a user does: dunst's middle click.
    DISPLAY=$PANEL_DISPLAY dunst_take_default_action
    wait_until "$E2E_PATIENCE" toplevels_are 1 || fail "'Read' opened no reading dialog: $(toplevels)"
    sleep 1
    toplevels_are 1 || fail "'Read' opened $(count_toplevels "'Quillmere'") windows: $(toplevels)"

    sleep_until_after "$started" 5
    panel_up
    wait_until "$E2E_PATIENCE" item_registered || fail "the item did not appear when the panel came"
    note "item $(item_service)"
    ;;
esac

# Activate (a left click on the item) shows the settings window beside the dialog.
item_call Activate 0 0
wait_until "$E2E_PATIENCE" toplevels_are 2 || fail "Activate showed no settings window: $(toplevels)"

quit_by_signal TERM
expect_todays_entry
note "passed: $case_name"
