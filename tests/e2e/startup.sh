#!/usr/bin/env bash
# At start: the tray icon is docked, the balloon of the day shows, and no window is shown. On a
# first start, with no settings, the balloon stays for the form's 10 s, not half a second.
set -euo pipefail
source "$(dirname "$0")/session.sh"
session_start

started=$SECONDS
app_start_ready

windows=$(windows_of)
visible=$(awk -v icon="$(tray_icon)" -v balloon="$BALLOON_ID" '$3 != icon && $3 != balloon' <<<"$windows")
[[ -z $visible ]] || fail "windows besides the icon and the balloon are visible:"$'\n'"$visible"
settings_hidden || fail "the settings window is shown at start"

# Well past half a second and short of ten: the balloon must still be up.
wait_until 3 eval '((SECONDS - started >= 3))'
balloon_visible "$BALLOON" || fail "the first balloon went before 3 s"
wait_balloon_gone "$BALLOON"
keeps_running 1
tray_icon_docked || fail "the tray icon went away"
