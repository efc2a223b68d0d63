#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A logout through an X11 session manager (xsm) ends the program in order: the manager asks it to
# save and then to die over XSMP, no signal involved, and the program quits as "Quit" does, so the
# day's entry is written.
#
#     logout.sh tray|window|unregistered
# (the program in the tray; with its settings window open; or started without the session
# manager's address, which shows that nothing but XSMP ends it)
set -euo pipefail
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
case=${1:?tray, window or unregistered}
command -v xsm >/dev/null || fail "xsm (x11-session-utils) is not installed"
session_start
settings_seed 'mainwindow\displyTime=1'

# xsm starts the program as the session's one application, through a starter that tells the
# program's pid and, once it has ended, its exit code. The session manager, not this script, is
# then the program's parent.
APP_COUNT=1
APP_LOG=$E2E_TMP/app.1.log
starter=$E2E_TMP/start-quillmere
unregister=
[[ $case == unregistered ]] && unregister='unset SESSION_MANAGER'
cat >"$starter" <<STARTER
#!/bin/sh
cd "$WORK" || exit 1
$unregister
${E2E_WRAP:-} "$QUILLMERE" >"$APP_LOG" 2>&1 &
echo \$! >"$E2E_TMP/app.pid"
wait \$!
echo \$? >"$E2E_TMP/app.status"
STARTER
chmod +x "$starter"
printf '%s\n' "$starter" >"$HOME/.xsmstartup"
export SM_SAVE_DIR=$E2E_TMP/sessions
mkdir -p "$SM_SAVE_DIR"

mark=$(events_mark)
xsm >"$E2E_TMP/xsm.log" 2>&1 &
xsm_pid=$!
session_pids+=("$xsm_pid")
wait_until "$E2E_PATIENCE" test -s "$E2E_TMP/app.pid" || fail "xsm did not start the program"
APP_PID=$(cat "$E2E_TMP/app.pid")
app_pids+=("$APP_PID")
wait_until "$E2E_PATIENCE" tray_icon_docked || fail "the tray icon was not docked"
BALLOON=$(wait_balloon "$mark")
if [[ $case != unregistered ]]; then
    tr '\0' '\n' <"/proc/$APP_PID/environ" | grep -q '^SESSION_MANAGER=' ||
        fail "the program was not given xsm's address"
fi

if [[ $case == window ]]; then
    wait_balloon_gone "$BALLOON"
    click "$(tray_icon)" 1
    wait_until "$E2E_PATIENCE" settings_shown || fail "the settings window did not open"
fi
[[ ! -e $DATA_FILE ]] || fail "data.dat was there before the logout"

# On SIGTERM xsm shuts the session down: fast, no interaction, every client told over XSMP.
kill -TERM "$xsm_pid"
if [[ $case == unregistered ]]; then
    wait_until "$E2E_PATIENCE" process_ended "$xsm_pid" || fail "xsm did not end"
    keeps_running 3
    [[ ! -e $DATA_FILE ]] || fail "data.dat was written without a logout"
    kill -TERM "$APP_PID"
fi
wait_until "$E2E_PATIENCE" test -s "$E2E_TMP/app.status" ||
    fail "the program did not end at the logout: $(cat "$E2E_TMP/xsm.log")"
APP_STATUS=$(cat "$E2E_TMP/app.status")
((APP_STATUS == 0)) || fail "the program ended with $APP_STATUS, not 0"
expect_todays_entry
[[ -n $(settings_value 'mainwindow\geometry') ]] || fail "the settings were not saved at the logout"
