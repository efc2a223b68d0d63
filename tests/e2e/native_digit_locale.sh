#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Under a locale that writes its own digits, the log's dates are still ASCII digits, so three
# restarts on one day find the day's entry and record the same verse.
set -euo pipefail
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
session_start

# Qt reads the locale from these variables itself, whether or not the C library has it.
unset LC_ALL LC_TIME LC_NUMERIC LC_MESSAGES LANGUAGE
E2E_DATE='2024-03-07 10:00:00'
for run in 1 2 3; do
    note "run $run under ar_EG.UTF-8"
    app_start_ready env LANG=ar_EG.UTF-8
    keeps_running 1
    quit_by_signal TERM
    expect_todays_entry
done
entries=$(head -c 200 "$DATA_FILE")
IFS=';' read -r first second third _ <<<"$entries"
[[ $first == *,24.03.07 && $second == "$first" && $third == "$first" ]] ||
    fail "three runs on one day recorded '$first', '$second' and '$third'"
