#!/usr/bin/env bash
# While one copy runs, a second one ends at once with exit code 4, showing and writing nothing, and
# the first keeps running.
set -euo pipefail
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
session_start

app_start_ready
first=$APP_PID
icon=$(tray_icon)

mark=$(events_mark)
app_start
second=$APP_PID
app_wait_exit "$second"
((APP_STATUS == 4)) || fail "the second copy ended with $APP_STATUS, expected 4"
awk -v mark="$mark" -v pid="pid=$second" 'NR > mark && $4 == pid' "$E2E_TMP/events.log" |
    grep -q . && fail "the second copy showed a window"
[[ ! -e $DATA_FILE ]] || fail "the second copy wrote data.dat"

APP_PID=$first
keeps_running 1
[[ $(tray_icon) == "$icon" ]] || fail "the first copy's tray icon changed"
quit_by_signal TERM
expect_todays_entry
