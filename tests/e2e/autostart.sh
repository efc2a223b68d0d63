#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A click on "Run on startup" writes the XDG autostart entry at once; a second click removes it.
set -euo pipefail
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
session_open 1 up

click "$(tray_icon)" 1
wait_until "$E2E_PATIENCE" settings_shown || fail "the settings window did not appear"
window=$(settings_window)

# The check box is the first widget, at the window's top left inside the 11-pixel margin.
click_check_box() {
    local geom x y
    geom=$(field geom "$(window_line "$window")")
    IFS='x+' read -r _ _ x y <<<"$geom"
    pointer_to $((x + 18)) $((y + 20))
    xdotool click 1
}

[[ ! -e $AUTOSTART_FILE ]] || fail "an autostart entry exists before any click"
click_check_box
wait_until "$E2E_PATIENCE" test -f "$AUTOSTART_FILE" || fail "the autostart entry was not written"
grep -qx '\[Desktop Entry\]' "$AUTOSTART_FILE" || fail "no [Desktop Entry] group"
grep -qx 'Type=Application' "$AUTOSTART_FILE" || fail "no Type=Application"
grep -qx "Exec=$(readlink -f "$QUILLMERE")" "$AUTOSTART_FILE" ||
    grep -qx "Exec=\"$(readlink -f "$QUILLMERE")\"" "$AUTOSTART_FILE" ||
    fail "Exec is not the program's path: $(grep Exec "$AUTOSTART_FILE")"
grep -qx 'Hidden=true' "$AUTOSTART_FILE" && fail "the entry is hidden"

click_check_box
wait_until "$E2E_PATIENCE" eval '[[ ! -e $AUTOSTART_FILE ]]' || fail "the autostart entry was not removed"
keeps_running 1
