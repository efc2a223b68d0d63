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

# How long a step may take with a service stopped, counted from the request (a window closed, a
# signal) or beyond the same start with nothing stopped: more than the program gives a silent
# service (2 s for the watcher, 4 s for the notification server) plus what load adds between two
# runs, well below D-Bus's 25 s.
FROZEN_BOUND=10
# Seconds D-Bus gives a call before it gives up on the answer.
DBUS_CALL_TIMEOUT=25

# stopped PID: stops a process of the session; it is woken again when the script ends, so that it
# can end in an orderly way. (The cleanup wakes the processes it started itself; the panel's
# plugin runs in a process of the panel's own.)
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
frozen_cleanup() {
    local status=$?
    wake_all
    session_cleanup "$status"
}
# frozen_session [SERVER]: sni_session_start, with the stopped processes woken before the cleanup.
frozen_session() {
    sni_session_start "$@"
    trap frozen_cleanup EXIT
}

# within_bound WHAT COMMAND...: COMMAND succeeds within FROZEN_BOUND seconds.
within_bound() {
    local what=$1
    shift
    wait_until "$FROZEN_BOUND" "$@" || fail "$what took more than $FROZEN_BOUND s: the program waits on the stopped service"
}

now_ms() { echo $((${EPOCHREALTIME//[!0-9]/} / 1000)); }

# timed_start FAILURE COMMAND...: starts the program and waits until COMMAND succeeds, failing with
# FAILURE when it does not; START_MS is how long that took. Under a sanitizer on a loaded machine
# a start alone can take longer than the bound, so a start is only compared with another start in
# the same session.
timed_start() {
    local failure=$1 begun
    shift
    begun=$(now_ms)
    app_start
    wait_until "$E2E_PATIENCE" "$@" || fail "$failure"
    START_MS=$(($(now_ms) - begun))
}

# start_within_bound WHAT BASELINE-MS COMMAND...: a start with a service stopped reaches COMMAND
# within FROZEN_BOUND seconds more than BASELINE-MS, what the same start took with nothing stopped.
start_within_bound() {
    local what=$1 baseline=$2
    shift 2
    timed_start "$what took more than $E2E_PATIENCE s: the program waits on the stopped service" "$@"
    note "$what: $START_MS ms, $baseline ms with nothing stopped"
    ((START_MS - baseline <= FROZEN_BOUND * 1000)) ||
        fail "$what took $(((START_MS - baseline) / 1000)) s more than with nothing stopped: the program waits on the stopped service"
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
    timed_start "no day's verse with the panel up" notify_count_above 0
    baseline=$START_MS
    quit_by_signal
    count=$(notify_count)
    stop_panel
    start_within_bound "the day's verse" "$baseline" notify_count_above "$count"
    expect_field "$(last_notify)" summary "Today Bible verse" "the summary"
    wake_all
    wait_until "$E2E_PATIENCE" item_registered || fail "the icon did not come when the panel woke"
    sleep 1
    (($(items_of_program) == 1)) || fail "$(items_of_program) items of the program in the panel"
    ;;
panel-start-long)
    # The panel stopped at the start for longer than D-Bus gives a call: the program's question
    # to the watcher, sent before its first notification, times out; the icon still comes once
    # the panel wakes.
    frozen_session dunst
    settings_seed 'mainwindow\displyTime=3'
    stop_panel
    app_start
    wait_until "$E2E_PATIENCE" notify_count_above 0 || fail "no day's verse with the panel stopped"
    notified=$SECONDS
    sleep_until_after "$notified" $((DBUS_CALL_TIMEOUT + 2))
    wake_all
    wait_until "$E2E_PATIENCE" item_registered || fail "the icon did not come when the panel woke"
    ;;
server-no-tray)
    # No tray and a notification server that never answers: the notification counts as
    # undelivered within a few seconds and the settings window shows that the program runs.
    # Measured against a start with no server at all, where the window shows at once.
    SNI_PANEL=later frozen_session none
    timed_start "no settings window with no notification server" settings_shown
    baseline=$START_MS
    quit_by_signal
    sni_server_start dunst
    wait_until "$E2E_PATIENCE" bus_has_owner "$NOTIFICATIONS" || fail "dunst did not take $NOTIFICATIONS"
    stopped "$SERVER_PID"
    start_within_bound "showing the settings window" "$baseline" settings_shown
    wake_all
    quit_by_signal
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
note "passed: $case_name"
