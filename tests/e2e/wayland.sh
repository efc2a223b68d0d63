#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A Wayland session: the program runs on a headless weston, with a StatusNotifierItem host
# (xfce4-panel's systray, which itself runs on X11) on a private session bus. It registers its item,
# sends the day's verse as a notification, opens the reading dialog from the item's menu and the
# settings window on Activate, and SIGTERM ends it with 0 after writing data.dat. Its windows carry
# the app_id of its desktop entry.
set -euo pipefail
# shellcheck source=tests/e2e/sni_session.sh
source "$(dirname "$0")/sni_session.sh"
session_begin

# ---- the tray host: xfce4-panel with its systray, on an X server of its own -------------------
x_server_start
sni_bus
sni_notify_monitor
sni_panel_config 30
sni_xfconfd_start
sni_panel_start
# Nothing but the panel uses X.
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

# ---- the program ------------------------------------------------------------------------------
settings_seed 'mainwindow\displyTime=3'
app_start
wait_until "$E2E_PATIENCE" item_registered || fail "the program registered no StatusNotifierItem"
note "item $(item_service)"

# The day's verse goes out as a notification.
notified() { grep -q 'string "Today Bible verse"' "$E2E_TMP/notify.log"; }
wait_until "$E2E_PATIENCE" notified || fail "no notification of the day's verse"
grep -A2 'member=Notify' "$E2E_TMP/notify.log" | grep -q 'string "Quillmere"' ||
    fail "the notification does not name the program"

toplevels_are 0 || fail "a window is shown at start: $(toplevels)"

# "Today verse..." from the item's menu.
menu_click "Today verse..."
wait_until "$E2E_PATIENCE" toplevels_are 1 || fail "'Today verse...' opened no reading dialog: $(toplevels)"
# The app_id names the packaged desktop entry.
app_id=$(toplevels | sed -n "s/.*top-level window 'Quillmere' of \([^,]*\),.*/\1/p" | head -n 1)
[[ -f $(dirname "$0")/../../packaging/$app_id.desktop ]] ||
    fail "the dialog's app_id '$app_id' names no desktop entry of the program"

# Activate (a left click on the item) shows the settings window beside the dialog.
item_call Activate 0 0
wait_until "$E2E_PATIENCE" toplevels_are 2 || fail "Activate showed no settings window: $(toplevels)"

quit_by_signal TERM
expect_todays_entry
