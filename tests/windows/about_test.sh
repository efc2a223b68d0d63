#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The About window under wine shows the version of its executable's version block, read from the
# screen as a user reads it: the program is a build with another version than the default 1.0.0.0.
#   about_test.sh DEPLOY_DIR EXE VERSION WIN_PROBE
set -euo pipefail
deploy=$1 version=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/windows/windows_session.sh
source "$here/windows_session.sh"
command -v tesseract >/dev/null || fail "missing tesseract: run scripts/install-deps.sh windows"
desktop_start "$4"

# The program's folder with this build in the place of the program.
cp -r "$deploy" "$work/Quillmere"
cp "$2" "$work/Quillmere/Quillmere.exe"

app_start "$work/run" "$work/Quillmere/Quillmere.exe"
wait_until "$PATIENCE" balloon_shown || fail "no balloon"
tray_menu 2
wait_until "$PATIENCE" window_shown About... "$dialog_class" || fail "About... opened no window"
about=$(field window "$(windows_titled About... "$dialog_class")")

# The text of the About window's picture on the screen, one line each.
about_text() {
    probe shot "$about" "$(windows_path "$work")\\about.bmp" >/dev/null || return 1
    tesseract "$work/about.bmp" - --psm 11 2>/dev/null | tr -d '\r' | sed '/^[[:space:]]*$/d'
}
# Drawn or not yet, the window is read until it shows the version on a line of its own.
about_shows_version() { about_text | grep -qx "${version//./\\.}"; }
wait_until "$PATIENCE" about_shows_version ||
    fail "the About window reads '$(about_text | tr '\n' '|')', not the version $version"
ok "the About window shows the version $version of its executable"

tray_menu 4
app_wait_exit
((APP_STATUS == 0)) || fail "Quit ended the program with $APP_STATUS"
