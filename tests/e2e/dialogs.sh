#!/usr/bin/env bash
# A click on the balloon of the day opens a reading dialog; "Today verse..." in the tray menu opens
# another; "About..." opens the About dialog. Closing one leaves the others open.
set -euo pipefail
source "$(dirname "$0")/session.sh"
session_start
settings_seed 'mainwindow\displyTime=60'
app_start_ready

readers() { windows_titled dialog Quillmere; }
abouts() { windows_titled dialog About...; }
count_is() { [[ $($1 | wc -l) == "$2" ]]; }

note "a click on the balloon"
click "$BALLOON_ID" 1
wait_until "$E2E_PATIENCE" count_is readers 1 || fail "no reading dialog after a click on the balloon"
first=$(readers)
settings_hidden || fail "the settings window showed"
wait_balloon_gone "$BALLOON"

note "'Today verse...' in the tray menu"
tray_menu 1
wait_until "$E2E_PATIENCE" count_is readers 2 || fail "'Today verse...' opened no second dialog"

note "'About...' in the tray menu"
tray_menu 2
wait_until "$E2E_PATIENCE" count_is abouts 1 || fail "'About...' opened no About dialog"
about=$(abouts)

note "closing one dialog leaves the others"
wmctrl -i -c "$first"
wait_until "$E2E_PATIENCE" count_is readers 1 || fail "the first reading dialog did not close"
[[ $(readers) != "$first" ]] || fail "the wrong reading dialog closed"
count_is abouts 1 || fail "closing a reading dialog closed the About dialog"
wmctrl -i -c "$about"
wait_until "$E2E_PATIENCE" count_is abouts 0 || fail "the About dialog did not close"
count_is readers 1 || fail "closing the About dialog closed the reading dialog"
keeps_running 1
quit_by_signal TERM
