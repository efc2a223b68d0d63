#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two monitors side by side, the settings window, a reading dialog and the About dialog on the
# right one: when that monitor goes away, each window comes wholly onto the one that remains.
# (openbox alone moves each window only until an edge of it lies on the remaining monitor: 16 px of
# the settings window.)
set -euo pipefail
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"

WIDTH=1280 HEIGHT=800
LEFT=DUMMY0 RIGHT=DUMMY1

# x_server_start [SERVER-OPTION...]: in place of the session's Xvfb, an X server with the dummy
# driver, whose outputs are monitors that RandR can switch off. Xvfb has one output, and Qt 5
# makes screens of outputs only, not of the monitors that `xrandr --setmonitor` adds.
x_server_start() {
    local displayfile=$E2E_TMP/display
    mkdir -p "$E2E_TMP/xorg.conf.d"
    cat >"$E2E_TMP/xorg.conf" <<CONF
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 65536
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual $((2 * WIDTH)) $HEIGHT
    EndSubSection
EndSection
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "DontVTSwitch" "true"
EndSection
CONF
    : >"$displayfile"
    Xorg -displayfd 3 -config "$E2E_TMP/xorg.conf" -configdir "$E2E_TMP/xorg.conf.d" \
        -logfile "$E2E_TMP/xorg.log" -noreset -nolisten tcp -novtswitch -sharevts "$@" \
        3>"$displayfile" >"$E2E_TMP/xorg.out" 2>&1 &
    session_pids+=($!)
    wait_until "$E2E_PATIENCE" grep -q '[0-9]' "$displayfile" ||
        fail "Xorg did not start: $(tail -n 5 "$E2E_TMP/xorg.out")"
    DISPLAY=:$(tr -dc 0-9 <"$displayfile")
    export DISPLAY
    wait_until "$E2E_PATIENCE" x_server_answers || fail "Xorg does not answer on $DISPLAY"
    # A mode of the size on both outputs, the right one beside the left.
    local mode=${WIDTH}x${HEIGHT}_two
    xrandr --newmode "$mode" 83.46 "$WIDTH" 1344 1480 1680 "$HEIGHT" 801 804 828
    xrandr --addmode "$LEFT" "$mode"
    xrandr --addmode "$RIGHT" "$mode"
    xrandr --output "$LEFT" --mode "$mode" --pos 0x0 --primary \
        --output "$RIGHT" --mode "$mode" --pos "${WIDTH}x0"
    [[ $(xrandr --listmonitors | head -n 1) == "Monitors: 2" ]] ||
        fail "not two monitors: $(xrandr --listmonitors)"
}

# to_right_monitor WINDOW X Y: moves the window to X,Y of the right monitor and waits until it is
# on that monitor.
to_right_monitor() {
    xdotool windowmove "$1" $((WIDTH + $2)) "$3"
    wait_until "$E2E_PATIENCE" on_right_monitor "$1" ||
        fail "the window did not move to the right monitor: $(window_line "$1")"
}
on_right_monitor() {
    local geom
    geom=$(field geom "$(window_line "$1")")
    (($(cut -d+ -f2 <<<"$geom") >= WIDTH))
}

session_open 1 up

# The settings window last: while it shows, the tray icon, and with it the menu, is away.
tray_menu 1
wait_until "$E2E_PATIENCE" count_is readers 1 || fail "no reading dialog"
reader=$(readers)
tray_menu 2
wait_until "$E2E_PATIENCE" count_is abouts 1 || fail "no About dialog"
about=$(abouts)
tray_menu 3
wait_until "$E2E_PATIENCE" settings_shown || fail "no settings window"
settings=$(settings_window)

to_right_monitor "$reader" 400 300
to_right_monitor "$about" 200 150
# The settings window near the right monitor's far edge.
to_right_monitor "$settings" $((WIDTH - 300)) 100

note "the right monitor goes away"
xrandr --output "$RIGHT" --off --fb "${WIDTH}x${HEIGHT}"
for window in settings reader about; do
    wait_until "$E2E_PATIENCE" wholly_within "${!window}" "$WIDTH" "$HEIGHT" ||
        fail "the $window window is not wholly on the remaining monitor: $(window_line "${!window}")"
done
app_running || fail "the program ended"
