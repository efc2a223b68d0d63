#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program, checked under wine as a user would use it, in a fresh prefix whose programs
# share one virtual desktop: the balloon, a second copy, the tray icon's click and menu, "Run on
# startup", the settings in the registry, Quit, and the next start's verse.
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
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
settings_key='HKCU\Software\Brackenfold\Quillmere\Quillmere\mainwindow'
data=$work/run/data.dat
# Qt's own window classes: the settings window is a tool window, the dialogs are not.
settings_class=Qt[0-9]*QWindowTool
dialog_class=Qt[0-9]*QWindowIcon

app_start "$exe" "$work/run"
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

# The first control of the window is "Run on startup".
activate "$(windows_titled Quillmere "$settings_class")"
keys space
quoted_path="\"$(windows_path "$exe")\""
run_value_is_path() { [[ $(registry_value "$run_key" Quillmere) == "$quoted_path" ]]; }
wait_until "$PATIENCE" run_value_is_path ||
    fail "Run on startup wrote '$(registry_value "$run_key" Quillmere)', not $quoted_path"
keys space
wait_until "$PATIENCE" registry_lacks "$run_key" Quillmere || fail "unchecking left the Run value"
ok "Run on startup sets and clears $run_key\\Quillmere = $quoted_path"

# The display time, then Quit, three controls further on (About, Close, Quit).
keys Tab ctrl+a 7 period 5 Tab Tab Tab space
app_wait_exit
((APP_STATUS == 0)) || fail "Quit in the window ended the program with $APP_STATUS"
[[ -s $data ]] || fail "Quit wrote no data.dat"
[[ $(registry_value "$settings_key" displyTime) == 7.5 ]] ||
    fail "the display time in the registry is '$(registry_value "$settings_key" displyTime)'"
registry_has "$settings_key" geometry || fail "no window geometry in the registry"
ok "Quit in the window exits 0 and writes data.dat and $settings_key"

app_start "$exe" "$work/run"
wait_until "$PATIENCE" balloon_shown || fail "no balloon on the second start"
[[ $(balloon_text) == "$first_verse" ]] || fail "the second start shows '$(balloon_text)'"
ok "a second start shows the same verse"

# The tray menu: Today verse..., About..., Settings..., Quit.
tray_menu() { # tray_menu ITEM-NUMBER
    click_tray_icon 3
    wait_until "$PATIENCE" window_shown Quillmere 'Qt[0-9]*QWindowPopup' || fail "no tray menu"
    local i
    for ((i = 0; i < $1; i++)); do keys Down; done
    keys Return
}
tray_menu 1
wait_until "$PATIENCE" window_shown Quillmere "$dialog_class" || fail "Today verse... opened no reading window"
ok "the tray menu's Today verse... opens the reading window"

tray_menu 4
app_wait_exit
((APP_STATUS == 0)) || fail "Quit in the tray menu ended the program with $APP_STATUS"
# The display time came back through the reading side's keys and was written again.
[[ $(registry_value "$settings_key" displyTime) == 7.5 ]] ||
    fail "after a second start the display time is '$(registry_value "$settings_key" displyTime)'"
[[ -s $data ]] || fail "the second Quit left no data.dat"
ok "Quit in the tray menu exits 0; the settings round-trip through the registry"
