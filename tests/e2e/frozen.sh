#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program never waits on a desktop service that has stopped answering: the real xfce4-panel
# (its StatusNotifierItem watcher) or the real dunst, stopped with SIGSTOP. D-Bus gives a call
# 25 s before it gives up, so a program that waited would take that long for each step here.
# Usage: frozen.sh CASE
set -euo pipefail
# shellcheck source=tests/e2e/sni_session.sh
source "$(dirname "$0")/sni_session.sh"

case_name=${1:?case}

# Well above what the program takes on a loaded machine, well below D-Bus's 25 s.
FROZEN_BOUND=10

# stopped PID: stops a process of the session; it is woken again when the script ends, so that it
# can end in an orderly way.
stopped_pids=()
stopped() {
    kill -STOP "$1"
    stopped_pids+=("$1")
}
wake_all() {
    local pid
    for pid in "${stopped_pids[@]}"; do kill -CONT "$pid" 2>/dev/null || true; done
    stopped_pids=()
}
# frozen_session [SERVER]: sni_session_start, with the stopped processes woken before the cleanup.
frozen_session() {
    sni_session_start "$@"
    trap 'status=$?; wake_all; (exit $status); session_cleanup' EXIT
}

# within_bound WHAT COMMAND...: COMMAND succeeds within FROZEN_BOUND seconds.
within_bound() {
    local what=$1
    shift
    wait_until "$FROZEN_BOUND" "$@" || fail "$what took more than $FROZEN_BOUND s: the program waits on the stopped service"
}

# stop_panel: stops the whole panel: the panel itself and the systray plugin's own process, which
# owns the watcher's name and the XEmbed selection.
stop_panel() {
    local owner
    owner=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetConnectionUnixProcessID "$WATCHER" | sed -E 's/^\(uint32 ([0-9]+),\)$/\1/')
    [[ -n $owner ]] || fail "nobody owns $WATCHER"
    stopped "$PANEL_PID"
    [[ $owner == "$PANEL_PID" ]] || stopped "$owner"
}

case $case_name in
panel-close)
    # Closing the settings window brings the icon back, which Qt 5 does with blocking calls to
    # the watcher: with the panel stopped the window still goes, the close notice still comes,
    # and a SIGTERM still ends the program at once. The icon is back when the panel wakes.
    frozen_session dunst
    settings_seed 'mainwindow\displyTime=3'
    app_start
    wait_until "$E2E_PATIENCE" item_registered || fail "the program registered no item"
    item_call Activate 0 0
    wait_until "$E2E_PATIENCE" settings_shown || fail "Activate did not show the settings window"
    wait_until "$E2E_PATIENCE" eval '! item_registered' || fail "the item stayed while the window shows"
    count=$(notify_count)
    stop_panel
    wmctrl -i -c "$(settings_window)"
    within_bound "hiding the window" settings_hidden
    within_bound "the close notice" notify_count_above "$count"
    expect_field "$(last_notify)" summary '"Quillmere" in system tray' "the close notice's summary"
    wake_all
    wait_until "$E2E_PATIENCE" item_registered || fail "the icon did not come back when the panel woke"
    sleep 1
    (($(items_of_program) == 1)) || fail "$(items_of_program) items of the program in the panel"
    stop_panel
    started=$SECONDS
    quit_by_signal
    ((SECONDS - started <= FROZEN_BOUND)) || fail "SIGTERM took $((SECONDS - started)) s with the panel stopped"
    expect_todays_entry
    ;;
panel-start)
    # A start while the panel (the XEmbed tray and the watcher) is stopped: the day's verse comes
    # at once through the notification server, and the icon once the panel wakes.
    frozen_session dunst
    settings_seed 'mainwindow\displyTime=3'
    stop_panel
    app_start
    within_bound "the day's verse" notify_count_above 0
    expect_field "$(last_notify)" summary "Today Bible verse" "the summary"
    wake_all
    wait_until "$E2E_PATIENCE" item_registered || fail "the icon did not come when the panel woke"
    sleep 1
    (($(items_of_program) == 1)) || fail "$(items_of_program) items of the program in the panel"
    ;;
server-no-tray)
    # No tray and a notification server that never answers: the notification counts as
    # undelivered within a few seconds and the settings window shows that the program runs.
    SNI_PANEL=later frozen_session dunst
    stopped "$SERVER_PID"
    app_start
    within_bound "showing the settings window" settings_shown
    wake_all
    quit_by_signal
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
note "passed: $case_name"
