#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installer over an installation that is in use, under wine in a fresh prefix: the installed
# folder's size and the uninstall entry's EstimatedSize; a second install asked for another folder
# updates the first one; an install and an uninstall over a running copy end it as its Quit does
# (its day's entry written), then replace or remove its files; while the copy cannot be asked (its
# settings window is shown, so it has no tray icon), a silent install or uninstall exits non-zero
# and changes no file and not the uninstall entry, and the interactive install asks for the copy
# to be quit: Cancel stops it, Retry after Quit installs, and its last page starts the program.
#   installer_update_test.sh INSTALLER WIN_PROBE DEPLOY_DIR OTHER_EXE
# OTHER_EXE is another build of the program, put in the place of the installed Quillmere.exe so
# that a replaced file can be told from the one it replaced.
set -euo pipefail
installer=$1
deploy=$3
other_exe=$4
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/windows/windows_session.sh
source "$here/windows_session.sh"
desktop_start "$2"

install_dir=$(windows_folder LOCALAPPDATA)/Programs/Quillmere
max_size=$((30 * 1024 * 1024))

# The exit code of a Windows program, for the runs that are expected to fail.
windows_status() {
    local status=0
    timeout "$wine_timeout" wine "$@" >/dev/null 2>"$work/wine-stderr" || status=$?
    echo "$status"
}
# Every installed file with its checksum.
fingerprint() { (cd "$install_dir" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
# The installed program, started in its folder as its Start-menu entry starts it, with its balloon
# shown and its process held.
start_installed() {
    app_start "$install_dir" "$install_dir/Quillmere.exe"
    wait_until "$PATIENCE" balloon_shown || fail "the installed program shows no balloon"
    app_attach Quillmere.exe
}

run_windows "$installer" /S >/dev/null || fail "the silent install failed"
size=$(du -s --apparent-size --block-size=1 "$install_dir" | cut -f1)
((size <= max_size)) || fail "the installed folder has $size bytes, more than $max_size"
estimated=$(registry_value "$uninstall_key" EstimatedSize) || fail "the uninstall entry has no EstimatedSize"
# The entry counts the installed files in KiB, each rounded; the folder also holds the uninstaller.
uninstaller_size=$(stat -c %s "$install_dir/Uninstall.exe")
files_kib=$(((size - uninstaller_size) / 1024))
((estimated >= files_kib - 64 && estimated <= files_kib + 64)) ||
    fail "EstimatedSize is $((estimated)) KiB for $files_kib KiB of files"
ok "the installed folder has $size bytes (at most $max_size); EstimatedSize says $((estimated)) KiB"

# A user has one installation: an install asked for another folder updates the known one.
elsewhere=$work/elsewhere
known_location=$(registry_value "$uninstall_key" InstallLocation)
cp "$other_exe" "$install_dir/Quillmere.exe"
run_windows "$installer" /S "/D=$(windows_path "$work")\\elsewhere" >/dev/null ||
    fail "the second install failed"
[[ ! -e $elsewhere ]] || fail "the second install made a second installation in $elsewhere"
cmp -s "$deploy/Quillmere.exe" "$install_dir/Quillmere.exe" ||
    fail "the second install did not update the known installation"
[[ $(registry_value "$uninstall_key" InstallLocation) == "$known_location" ]] ||
    fail "the second install moved the uninstall entry to $(registry_value "$uninstall_key" InstallLocation)"
ok "an install asked for another folder updates the one installation in $known_location"

# A running copy with its tray icon is asked to quit, writes its day's entry, and is replaced.
cp "$other_exe" "$install_dir/Quillmere.exe"
start_installed
[[ ! -e $install_dir/data.dat ]] || fail "data.dat is there before the program quit"
run_windows "$installer" /S >/dev/null || fail "the install over a running copy failed"
app_wait_exit
((APP_STATUS == 0)) || fail "the running copy ended with $APP_STATUS, not as Quit ends it"
[[ -s $install_dir/data.dat ]] || fail "the running copy ended without writing data.dat"
cmp -s "$deploy/Quillmere.exe" "$install_dir/Quillmere.exe" ||
    fail "the install over a running copy left the old Quillmere.exe"
ok "a silent install over a running copy ends it with 0, data.dat written, and replaces Quillmere.exe"

# While the settings window is shown the copy has no tray icon to be asked through.
cp "$other_exe" "$install_dir/Quillmere.exe"
run_windows reg add "$uninstall_key" /v DisplayVersion /d 0.0.0.1 /f >/dev/null
start_installed
click_tray_icon 1
wait_until "$PATIENCE" window_shown Quillmere "$settings_class" || fail "no settings window"
before=$(fingerprint)
unchanged() {
    [[ $(fingerprint) == "$before" ]] || fail "$1 changed the installed files"
    [[ $(registry_value "$uninstall_key" DisplayVersion) == 0.0.0.1 ]] || fail "$1 changed the uninstall entry"
    ! process_ended "$APP_PID" || fail "$1 ended the program"
}
status=$(windows_status "$installer" /S)
((status == 2)) || fail "a silent install over a copy that stays exited $status, not 2"
unchanged "the failed silent install"
# _?= keeps the uninstaller in place, so that its own exit code is the one returned.
status=$(windows_status "$install_dir/Uninstall.exe" /S "_?=$(windows_path "$install_dir")")
((status == 2)) || fail "a silent uninstall of a copy that stays exited $status, not 2"
unchanged "the failed silent uninstall"
ok "a silent install or uninstall over a copy that stays exits 2 and changes nothing"

# The interactive install asks. Cancel leaves everything as it was; Retry, once the program is
# quit, installs, and the last page's "Run Quillmere" starts the program in its folder.
question_text='Quillmere is running. Quit it and press Retry.'
run_text='&Run Quillmere'
setup_start() {
    wine "$installer" >/dev/null 2>"$work/setup.log" &
    setup=$!
    session_pids+=("$setup")
}
setup_status() {
    wait_until "$PATIENCE" process_ended "$setup" || fail "the interactive install did not end"
    status=0
    wait "$setup" || status=$?
}
# setup_shows TEXT: one of the installer's dialogs (its own window, a message box) has a control of
# that text; SETUP_WINDOW is that dialog.
setup_shows() {
    local line
    while IFS= read -r line; do
        probe texts "$(field window "$line")" | grep -qxF "$1" && { SETUP_WINDOW=$line; return 0; }
    done < <(probe windows | awk -F'\t' '$3 == "class=#32770" && $4 ~ /^title=Quillmere Setup/')
    return 1
}
setup_start
wait_until "$PATIENCE" setup_shows "$question_text" || fail "the install did not ask for the program to be quit"
probe texts "$(field window "$SETUP_WINDOW")" | grep -qxF Cancel || fail "the question has no Cancel"
activate "$SETUP_WINDOW"
keys Escape
setup_status
((status == 2)) || fail "the install cancelled at the question exited $status, not 2"
unchanged "the cancelled install"
ok "the interactive install over a copy that stays asks for it to be quit and stops at Cancel with 2"

setup_start
wait_until "$PATIENCE" setup_shows "$question_text" || fail "the second install did not ask"
question=$SETUP_WINDOW
# Quit, the settings window's last control.
activate "$(windows_titled Quillmere "$settings_class")"
keys Tab Tab Tab Tab space
app_wait_exit
rm "$install_dir/data.dat"
BALLOON_MARK=$(wc -l <"$DESKTOP_LOG")
activate "$question"
keys Return
wait_until "$PATIENCE" setup_shows "$run_text" || fail "the install shows no \"Run Quillmere\" at its end"
activate "$SETUP_WINDOW"
keys Return
setup_status
((status == 0)) || fail "the interactive install ended with $status"
cmp -s "$deploy/Quillmere.exe" "$install_dir/Quillmere.exe" || fail "Retry did not replace Quillmere.exe"
wait_until "$PATIENCE" balloon_shown || fail "\"Run Quillmere\" started no program"
# The installer that started it has ended: the probe holds the program itself.
wine "$PROBE" wait Quillmere.exe >"$work/held.out" 2>&1 &
APP_PID=$!
wait_until "$PATIENCE" grep -q '^holding' "$work/held.out" || fail "the probe could not hold the started program"
# Where its Quit writes data.dat shows its working folder.
tray_menu 4
app_wait_exit
((APP_STATUS == 0)) || fail "the program started at the end ended with $APP_STATUS"
[[ -s $install_dir/data.dat ]] || fail "the program started at the end kept no data.dat in its folder"
ok "Retry after Quit installs, and \"Run Quillmere\" starts the program in its folder"

# A running copy is asked to quit before it is removed: afterwards its Quit writes nothing back.
start_installed
run_windows "$install_dir/Uninstall.exe" /S >/dev/null || fail "the uninstall failed to start"
app_wait_exit
((APP_STATUS == 0)) || fail "the uninstall ended the running copy with $APP_STATUS"
# The uninstaller hands over to a copy of itself and returns at once: wait for the copy's work.
nothing_left() {
    [[ ! -e $install_dir ]] && ! run_windows reg query "$settings_root" >/dev/null 2>&1 &&
        ! run_windows reg query "$uninstall_key" >/dev/null 2>&1
}
if ! wait_until "$PATIENCE" nothing_left; then
    [[ ! -e $install_dir ]] || find "$install_dir" >&2
    fail "the uninstall of a running copy left something behind"
fi
ok "a silent uninstall of a running copy ends it with 0 and removes its files and settings"
