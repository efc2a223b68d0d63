#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installer under wine, in a fresh prefix: a silent per-user install, the program started from
# its Start-menu entry with "Run on startup" checked, then a silent uninstall that leaves nothing
# of it behind: no files, no Start-menu entry, no Run value, no settings, no uninstall entry.
#   installer_test.sh INSTALLER WIN_PROBE
set -euo pipefail
installer=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/windows/windows_session.sh
source "$here/windows_session.sh"
desktop_start "$2"

# The user's folders as the installer finds them.
install_dir=$(windows_folder LOCALAPPDATA)/Programs/Quillmere
shortcut=$(windows_folder APPDATA)/Microsoft/Windows/Start\ Menu/Programs/Quillmere.lnk

run_windows "$installer" /S >/dev/null || fail "the silent install failed"
for file in Quillmere.exe Qt5Core.dll Qt5Gui.dll Qt5Widgets.dll libstdc++-6.dll \
    platforms/qwindows.dll imageformats/qico.dll styles/qwindowsvistastyle.dll Uninstall.exe; do
    [[ -f $install_dir/$file ]] || fail "the install has no $file"
done
[[ -f $shortcut ]] || fail "the install made no Start-menu entry"
[[ $(registry_value "$uninstall_key" DisplayVersion) == "$(basename "$installer" | cut -d- -f2)" ]] ||
    fail "the uninstall entry is missing or has the wrong version"
ok "a silent install puts the program in $(windows_path "$install_dir") with a Start-menu entry"

# Started as a user starts it: from the Start-menu entry, which gives it its folder to work in.
app_start "$work" start "$(windows_path "$shortcut")"
wait_until "$PATIENCE" balloon_shown || fail "the installed program shows no balloon"
app_attach Quillmere.exe
click_tray_icon 1
wait_until "$PATIENCE" window_shown Quillmere "$settings_class" || fail "no settings window"
toggle_run_on_startup
wait_until "$PATIENCE" run_value_is "\"$(windows_path "$install_dir")\\Quillmere.exe\"" ||
    fail "Run on startup wrote '$(registry_value "$run_key" Quillmere)'"
# While its window is shown the program has no tray icon: Quit is the window's last control.
keys Tab Tab Tab Tab space
app_wait_exit
((APP_STATUS == 0)) || fail "the installed program ended with $APP_STATUS"
[[ -s $install_dir/data.dat ]] || fail "the installed program kept no data.dat in its folder"
registry_has "$settings_key" displyTime || fail "the installed program saved no settings"
ok "the program runs from the Start-menu entry, sets the Run value and quits with 0"

run_windows "$install_dir/Uninstall.exe" /S >/dev/null || fail "the silent uninstall failed"
# The uninstaller hands over to a copy of itself and returns at once: wait for the copy's work.
nothing_left() {
    [[ ! -e $install_dir && ! -e $shortcut ]] && registry_lacks "$run_key" Quillmere &&
        ! run_windows reg query "$settings_root" >/dev/null 2>&1 &&
        ! run_windows reg query "$uninstall_key" >/dev/null 2>&1
}
if ! wait_until "$PATIENCE" nothing_left; then
    [[ ! -e $install_dir ]] || find "$install_dir" >&2
    [[ ! -e $shortcut ]] || echo "left: $shortcut" >&2
    registry_lacks "$run_key" Quillmere || echo "left: the Run value" >&2
    run_windows reg query "$settings_root" >&2 2>/dev/null || true
    run_windows reg query "$uninstall_key" >&2 2>/dev/null || true
    fail "the uninstall left something behind"
fi
ok "a silent uninstall removes the files, the Start-menu entry, the Run value and the settings"
