#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SIGTERM, SIGINT and SIGHUP end the program the orderly way "Quit" does: exit code 0, with the
# day's entry and the settings written.
set -euo pipefail
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
session_start

for signal in TERM INT HUP; do
    note "SIG$signal"
    rm -f "$DATA_FILE" "$SETTINGS_FILE"
    app_start_ready
    quit_by_signal "$signal"
    expect_todays_entry
    [[ -n $(settings_value 'mainwindow\displyTime') ]] || fail "no settings written on SIG$signal"
done
