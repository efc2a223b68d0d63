#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# "Quit" in the tray menu ends the program with exit code 0 after it has written the settings and
# the day's entry in data.dat. A restart on the same day shows and records the same verse; on the
# next day the verse is another one.
set -euo pipefail
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
session_start
settings_seed 'mainwindow\displyTime=1'

# ended_cleanly WHAT: waits for the program to end after WHAT and checks the exit code 0.
ended_cleanly() {
    app_wait_exit
    ((APP_STATUS == 0)) || fail "exit code $APP_STATUS after $1, expected 0"
}
# quit_from_menu: waits for the balloon to go, then picks "Quit" in the tray menu.
quit_from_menu() {
    wait_balloon_gone "$BALLOON"
    tray_menu 4
    ended_cleanly Quit
}

note "first run, morning"
E2E_DATE='2024-03-15 08:00:00'
app_start_ready
first_balloon=$BALLOON
quit_from_menu
expect_todays_entry
first=$(first_entry)
[[ -f $SETTINGS_FILE ]] || fail "no settings were written"
[[ $(settings_value 'mainwindow\displyTime') == 1 ]] ||
    fail "display time not saved: $(cat "$SETTINGS_FILE")"
for key in geometry state; do
    [[ -n $(settings_value "mainwindow\\$key") ]] || fail "no $key saved: $(cat "$SETTINGS_FILE")"
done

note "second run, the same day in the evening"
E2E_DATE='2024-03-15 21:30:00'
app_start_ready
[[ $(field geom "$BALLOON" | cut -d+ -f1) == $(field geom "$first_balloon" | cut -d+ -f1) ]] ||
    fail "the balloon differs in size from the morning's, so its verse differs"
quit_from_menu
[[ $(first_entry) == "$first" ]] || fail "the same day recorded '$(first_entry)' after '$first'"

note "third run, the next day"
E2E_DATE='2024-03-16 09:00:00'
app_start_ready
quit_from_menu
expect_todays_entry
[[ $(first_entry | cut -d, -f1-3) != $(cut -d, -f1-3 <<<"$first") ]] ||
    fail "the next day chose yesterday's verse again ($(first_entry))"
grep -q "$first;" "$DATA_FILE" || fail "yesterday's entry was lost: $(head -c 300 "$DATA_FILE")"

note "fourth run, the evening of that day in Honolulu, where UTC is a day ahead"
third=$(first_entry)
E2E_DATE='2024-03-16 20:00:00' # local time: 06:00 UTC on the 17th
app_start_ready env TZ=Pacific/Honolulu
quit_from_menu
[[ $(first_entry) == "$third" ]] ||
    fail "the local day recorded '$(first_entry)' after '$third': the day was not the local one"

# Windows that refuse to close (the settings window hides instead) must not hold the end up. While
# the settings window shows, the tray icon is hidden: Quit is its button there.
for how in menu button TERM; do
    note "quit by $how with a reading dialog shown$([[ $how == menu ]] || echo ' and the settings window')"
    rm -f "$DATA_FILE"
    app_start_ready
    wait_balloon_gone "$BALLOON"
    tray_menu 1
    wait_until "$E2E_PATIENCE" count_is readers 1 || fail "no reading dialog from the menu"
    if [[ $how == menu ]]; then
        quit_from_menu
    else
        tray_menu 3
        wait_until "$E2E_PATIENCE" settings_shown || fail "no settings window from the menu"
        if [[ $how == button ]]; then
            # The check box has the focus in a window shown for the first time; Quit is the fourth
            # widget after it.
            activate_window "$(settings_window)" "the settings window"
            xdotool key Tab Tab Tab Tab space
            ended_cleanly "the Quit button"
        else
            quit_by_signal TERM
        fi
    fi
    expect_todays_entry
done
