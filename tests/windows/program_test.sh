#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program, checked under wine as a user would use it, in a fresh prefix whose programs
# share one virtual desktop: the balloon, a second copy, the tray icon's click and menu, "Run on
# startup", the settings in the registry, Quit, and the next start's verse; then starts in the
# system folders as the Run value makes them, the icon's tip and one menu after a settings round.
#   program_test.sh DEPLOY_DIR WIN_PROBE
set -euo pipefail
deploy=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/windows/windows_session.sh
source "$here/windows_session.sh"
desktop_start "$2"

# The program's folder as the installer lays it out, in a place of the test's own.
cp -r "$deploy" "$work/Quillmere"
exe=$work/Quillmere/Quillmere.exe
data=$work/run/data.dat

app_start "$work/run" "$exe"
wait_until "$PATIENCE" balloon_shown || fail "no balloon"
[[ $(balloon_title) == "Today Bible verse" ]] || fail "the balloon's title is '$(balloon_title)'"
first_verse=$(balloon_text) || fail "the balloon has no text"
[[ -n $first_verse ]] || fail "the balloon's text is empty"
ok "the balloon: Today Bible verse, $first_verse"

second=0
(cd "$work/run" && timeout "$PATIENCE" wine "$exe") >/dev/null 2>&1 || second=$?
[[ $second == 4 ]] || fail "a second copy ended with $second, not 4"
ok "a second copy exits 4"

click_tray_icon 1
wait_until "$PATIENCE" window_shown Quillmere "$settings_class" || fail "a left click shows no settings window"
ok "a left click on the tray icon shows the settings window"

toggle_run_on_startup
wait_until "$PATIENCE" run_value_is "\"$(windows_path "$exe")\"" ||
    fail "Run on startup wrote '$(registry_value "$run_key" Quillmere)'"
keys space
wait_until "$PATIENCE" registry_lacks "$run_key" Quillmere || fail "unchecking left the Run value"
ok "Run on startup sets and clears $run_key\\Quillmere"

# The display time, then Quit, three controls further on (About, Close, Quit).
keys Tab ctrl+a 7 period 5 Tab Tab Tab space
app_wait_exit
((APP_STATUS == 0)) || fail "Quit in the window ended the program with $APP_STATUS"
[[ -s $data ]] || fail "Quit wrote no data.dat"
[[ $(registry_value "$settings_key" displyTime) == 7.5 ]] ||
    fail "the display time in the registry is '$(registry_value "$settings_key" displyTime)'"
registry_has "$settings_key" geometry || fail "no window geometry in the registry"
ok "Quit in the window exits 0 and writes data.dat and $settings_key"

app_start "$work/run" "$exe"
wait_until "$PATIENCE" balloon_shown || fail "no balloon on the second start"
[[ $(balloon_text) == "$first_verse" ]] || fail "the second start shows '$(balloon_text)'"
ok "a second start shows the same verse"

tray_menu 1
wait_until "$PATIENCE" window_shown Quillmere "$dialog_class" || fail "Today verse... opened no reading window"
ok "the tray menu's Today verse... opens the reading window"
# Closed with the system's close command, as its close box does, not with Escape: wine 10 at times
# loses the first key typed into the reading window that the tray menu opened (a second Escape
# then closes it).
probe close "$(field window "$(windows_titled Quillmere "$dialog_class")")" >/dev/null
wait_until "$PATIENCE" window_gone Quillmere "$dialog_class" || fail "the reading window did not close"

tray_menu 2
wait_until "$PATIENCE" window_shown About... "$dialog_class" || fail "About... opened no window"
ok "the tray menu's About... opens the About window"

tray_menu 4
app_wait_exit
((APP_STATUS == 0)) || fail "Quit in the tray menu ended the program with $APP_STATUS"
# The display time came back through the reading side's keys and was written again.
[[ $(registry_value "$settings_key" displyTime) == 7.5 ]] ||
    fail "after a second start the display time is '$(registry_value "$settings_key" displyTime)'"
[[ -s $data ]] || fail "the second Quit left no data.dat"
ok "Quit in the tray menu exits 0; the settings round-trip through the registry"

# Started as Windows starts a Run value's program at logon, in its system folder (under wine,
# C:\windows\system32 or C:\windows): the program works in its own folder instead, which holds no
# data.dat yet.
system_folder=$WINEPREFIX/drive_c/windows/system32
windows_folder=$WINEPREFIX/drive_c/windows
own_data=$work/Quillmere/data.dat
[[ ! -e $own_data ]] || fail "the program's folder holds a data.dat before its first start there"
app_start "$system_folder" "$exe"
wait_until "$PATIENCE" balloon_shown || fail "no balloon on the start in the system folder"
logon_verse=$(balloon_text) || fail "the balloon has no text"

hover_tray_icon
wait_until "$PATIENCE" tip_shown Quillmere || fail "the tray icon shows no tip 'Quillmere'"
ok "the tray icon's tip names the program"

# A settings round: the window shown with a click on the icon, then its Close button, the third
# control after "Run on startup". The icon is back before the window goes.
click_tray_icon 1
wait_until "$PATIENCE" window_shown Quillmere "$settings_class" || fail "a left click shows no settings window"
activate "$(windows_titled Quillmere "$settings_class")"
keys Tab Tab Tab space
wait_until "$PATIENCE" window_gone Quillmere "$settings_class" || fail "Close left the settings window"
tray_menu_open
menus=$(windows_titled Quillmere "$menu_class" | wc -l)
((menus == 1)) || fail "after a settings round a right click opened $menus menus"
# A second menu opened behind the first would stay after the Escape that closes the first.
menu_window=$(field window "$(windows_titled Quillmere "$menu_class")")
wait_until "$PATIENCE" window_active "$menu_window" || fail "the tray menu does not take the keys"
keys Escape
wait_until "$PATIENCE" window_gone Quillmere "$menu_class" || fail "a menu stayed after Escape"
ok "after a settings round a right click opens one menu"

tray_menu 4
app_wait_exit
((APP_STATUS == 0)) || fail "Quit ended the program started in the system folder with $APP_STATUS"
[[ -s $own_data ]] || fail "the start in the system folder wrote no data.dat in the program's folder"
[[ ! -e $system_folder/data.dat ]] || fail "the start in the system folder wrote data.dat there"

app_start "$windows_folder" "$exe"
wait_until "$PATIENCE" balloon_shown || fail "no balloon on the start in the Windows folder"
[[ $(balloon_text) == "$logon_verse" ]] ||
    fail "the start in the Windows folder shows '$(balloon_text)', the one in the system folder '$logon_verse'"
tray_menu 4
app_wait_exit
((APP_STATUS == 0)) || fail "Quit ended the program started in the Windows folder with $APP_STATUS"
[[ ! -e $windows_folder/data.dat ]] || fail "the start in the Windows folder wrote data.dat there"
ok "starts in the system and Windows folders keep data.dat in the program's folder and the day's verse"
