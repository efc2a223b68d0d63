#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# While one copy runs, a second one ends at once with exit code 4, showing and writing nothing, and
# the first keeps running. A lock that cannot be used at all ends the program with the same code 4,
# and says why on stderr.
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
[[ ! -s $APP_LOG ]] || fail "the second copy said: $(cat "$APP_LOG")"
awk -v mark="$mark" -v pid="$second" "$AWK_FIELD"'NR > mark && field("pid") == pid' "$E2E_TMP/events.log" |
    grep -q . && fail "the second copy showed a window"
[[ ! -e $DATA_FILE ]] || fail "the second copy wrote data.dat"

APP_PID=$first
keeps_running 1
[[ $(tray_icon) == "$icon" ]] || fail "the first copy's tray icon changed"
quit_by_signal TERM
expect_todays_entry

# Without a runtime folder, a lock folder that cannot be used is named on stderr, never passed over
# in silence as if a copy ran.
unset XDG_RUNTIME_DIR
rm -rf "$XDG_CACHE_HOME"
: >"$XDG_CACHE_HOME"
app_start
app_wait_exit
((APP_STATUS == 4)) || fail "with an unusable lock folder the program ended with $APP_STATUS, not 4"
grep -q "Quillmere cannot start: .*$XDG_CACHE_HOME/Quillmere" "$APP_LOG" ||
    fail "no word of the unusable lock folder: $(cat "$APP_LOG")"
