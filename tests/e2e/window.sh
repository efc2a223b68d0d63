#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The settings window and the tray icon take turns: a click or a double click on the icon, or
# "Settings..." in its menu, shows the window, fixed in size, and takes the icon away; the close
# box hides it with the notice balloon, "Close" without one. A middle click shows the balloon again.
set -euo pipefail
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
# The day's balloon stays 8 s, so a notice that lasted as long would show.
session_open 8 up

# expect_shown: the settings window is up, alone, fixed in size, and the icon is gone.
expect_shown() {
    wait_until "$E2E_PATIENCE" settings_shown || fail "the settings window did not appear"
    wait_until "$E2E_PATIENCE" tray_icon_gone || fail "the tray icon stayed while the window shows"
    window=$(settings_window)
    (($(count_windows dialog Quillmere) == 0)) || fail "a reading dialog opened too"
    wait_until "$E2E_PATIENCE" fixed_size "$window" ||
        fail "the settings window is not fixed in size: $(xprop -id "$window" WM_NORMAL_HINTS)"
}
fixed_size() {
    local hints min max
    hints=$(xprop -id "$1" WM_NORMAL_HINTS)
    min=$(sed -n 's/.*minimum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hints")
    max=$(sed -n 's/.*maximum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hints")
    [[ -n $min && $min == "$max" ]]
}
# expect_in_tray: the window is hidden and the icon is back.
expect_in_tray() {
    wait_until "$E2E_PATIENCE" settings_hidden || fail "the settings window did not hide"
    wait_until "$E2E_PATIENCE" tray_icon_docked || fail "the tray icon did not come back"
}
# press_close_button TABS: presses "Close" from the keyboard, TABS steps along the focus chain
# from the widget that has the focus. The chain runs from the check box (which takes the focus when
# the window is first activated) through the spin box and "About..." to "Close"; a window shown
# again keeps its focus where it was.
press_close_button() {
    activate_window "$window" "the settings window"
    local i
    for ((i = 0; i < $1; i++)); do xdotool key Tab; done
    xdotool key space
}

note "a click on the icon shows the window"
click "$(tray_icon)" 1
expect_shown

note "the close box hides it and shows the notice"
mark=$(events_mark)
wmctrl -i -c "$window"
expect_in_tray
notice=$(wait_balloon "$mark")
app_running || fail "closing the window ended the program"
wait_balloon_gone "$notice"
notice_for=$(balloon_lifetime "$notice")
awk -v t="$notice_for" 'BEGIN { exit !(t >= 0.5 && t < 4) }' ||
    fail "the notice stayed ${notice_for} s, not about one second"

note "a double click shows the window; 'Close' hides it without a balloon"
click "$(tray_icon)" 1 2
expect_shown
mark=$(events_mark)
press_close_button 3
expect_in_tray
sleep 2
balloon_shown_after "$mark" && fail "'Close' showed a balloon: $(balloon_after "$mark")"

note "'Settings...' in the tray menu shows the window"
tray_menu 3
expect_shown
press_close_button 0
expect_in_tray

note "a middle click shows the balloon of the day again"
mark=$(events_mark)
click "$(tray_icon)" 2
again=$(wait_balloon "$mark")
[[ $(field geom "$again" | cut -d+ -f1) == $(field geom "$BALLOON" | cut -d+ -f1) ]] ||
    fail "the balloon after the middle click differs in size from the first one"
settings_hidden || fail "the middle click showed the window"
(($(count_windows dialog Quillmere) == 0)) || fail "the middle click opened a dialog"
keeps_running 1
