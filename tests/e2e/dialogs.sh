#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A click on the balloon of the day opens a reading dialog at the day's verse; "Today verse..." in
# the tray menu opens another at the same verse; "About..." opens the About dialog. Closing one
# leaves the others open.
#
# The dialogs' contents cannot be read from outside, so the test compares their pixels: the two
# reading dialogs of one day look the same, and the next day's looks different.
set -euo pipefail
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
session_open 60

# apart_and_inactive ABOUT READER...: lays the windows out side by side, away from the pointer, and
# makes ABOUT the active one, so that only the readers' contents count when their hashes are compared.
apart_and_inactive() {
    local about=$1 x=0
    shift
    xdotool windowmove "$about" 0 560
    for reader in "$@"; do
        xdotool windowmove "$reader" "$x" 280
        x=$((x + 620))
    done
    pointer_to 1270 790
    activate_window "$about" "the About dialog"
}

note "day one: a click on the balloon"
E2E_DATE='2024-03-15 10:00:00'
app_start_reader
first=$READER
settings_hidden || fail "the settings window showed"
wait_balloon_gone "$BALLOON"

note "'Today verse...' in the tray menu"
tray_menu 1
wait_until "$E2E_PATIENCE" count_is readers 2 || fail "'Today verse...' opened no second dialog"
second=$(readers | grep -vx "$first")

note "'About...' in the tray menu"
tray_menu 2
wait_until "$E2E_PATIENCE" count_is abouts 1 || fail "'About...' opened no About dialog"
about=$(abouts)

note "both reading dialogs show the day's verse"
apart_and_inactive "$about" "$first" "$second"
day_one=$(settled_hash "$first")
[[ $(settled_hash "$second") == "$day_one" ]] || fail "'Today verse...' shows another place than the balloon's dialog"

note "closing one dialog leaves the others"
wmctrl -i -c "$first"
wait_until "$E2E_PATIENCE" count_is readers 1 || fail "the first reading dialog did not close"
[[ $(readers) == "$second" ]] || fail "the wrong reading dialog closed"
count_is abouts 1 || fail "closing a reading dialog closed the About dialog"
wmctrl -i -c "$about"
wait_until "$E2E_PATIENCE" count_is abouts 0 || fail "the About dialog did not close"
count_is readers 1 || fail "closing the About dialog closed the reading dialog"
keeps_running 1
quit_by_signal TERM

note "day two: the balloon's dialog shows another verse"
E2E_DATE='2024-03-16 10:00:00'
app_start_reader
reader=$READER
wait_balloon_gone "$BALLOON"
tray_menu 2
wait_until "$E2E_PATIENCE" count_is abouts 1 || fail "'About...' opened no About dialog on day two"
apart_and_inactive "$(abouts)" "$reader"
[[ $(settled_hash "$reader") != "$day_one" ]] || fail "day two's dialog shows day one's verse"
quit_by_signal TERM
