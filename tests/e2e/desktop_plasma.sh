# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2034
# (A library: desktop.sh reads its variables.)
# KDE Plasma on Xvfb, started in the order a Plasma session starts it: kwin_x11, kded (whose
# module is the StatusNotifierWatcher), kglobalaccel, kactivitymanagerd, then plasmashell, which
# holds the panel's system tray and the notification server; the program with Plasma's platform
# theme (plasma-integration). With the tray "later", plasmashell is left to tray_start, as at a
# login where the program starts before it. Sourced by desktop.sh.

NOTIFICATION_SERVER=plasmashell

desktop_start() {
    desktop_platform_theme kde
    x_server_start
    session_bus_start
    local frameworks=5
    command -v kded6 >/dev/null && frameworks=6
    PLASMA=(env XDG_DATA_DIRS="$SYSTEM_DATA_DIRS" XDG_CONFIG_DIRS=/etc/xdg
        XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION="$frameworks"
        QT_QUICK_BACKEND=software)
    "${PLASMA[@]}" kwin_x11 >"$E2E_TMP/kwin.log" 2>&1 &
    OPENBOX_PID=$! # window_manager_ready watches it
    session_pids+=($!)
    wait_until "$E2E_PATIENCE" window_manager_ready || fail "kwin_x11 did not start"
    events_watch_start
    "${PLASMA[@]}" "kded$frameworks" >"$E2E_TMP/kded.log" 2>&1 &
    session_pids+=($!)
    wait_until "$E2E_PATIENCE" bus_has_owner "$WATCHER" || fail "kded started no StatusNotifierWatcher"
    # kglobalaccel starts programs through the bus's activation environment, which lacks DISPLAY.
    dbus-update-activation-environment DISPLAY
    local globalaccel=kglobalaccel5
    ((frameworks == 5)) || globalaccel=$(multiarch_file kglobalacceld libexec/kglobalacceld)
    "${PLASMA[@]}" "$globalaccel" >"$E2E_TMP/kglobalaccel.log" 2>&1 &
    session_pids+=($!)
    wait_until "$E2E_PATIENCE" bus_has_owner org.kde.kglobalaccel || fail "kglobalaccel did not start"
    "${PLASMA[@]}" "$(multiarch_file kactivitymanagerd libexec/kactivitymanagerd)" \
        >"$E2E_TMP/kactivitymanagerd.log" 2>&1 &
    session_pids+=($!)
    wait_until "$E2E_PATIENCE" bus_has_owner org.kde.ActivityManager || fail "kactivitymanagerd did not start"
    sni_notify_monitor
    DESKTOP_PROGRAM=(env XDG_CURRENT_DESKTOP=KDE XDG_SESSION_DESKTOP=KDE DESKTOP_SESSION=plasma
        KDE_FULL_SESSION=true KDE_SESSION_VERSION="$frameworks"
        QT_QPA_PLATFORMTHEME="$PLATFORM_THEME")
    [[ $1 == later ]] || tray_start
}

# plasmashell: the panel's system tray (the StatusNotifierItem host) and the notification server.
tray_start() {
    "${PLASMA[@]}" plasmashell --no-respawn >"$E2E_TMP/plasmashell.log" 2>&1 &
    SERVER_PID=$!
    session_pids+=($!)
    wait_until 90 bus_has_owner "$NOTIFICATIONS" || { cat "$E2E_TMP/plasmashell.log"; fail "plasmashell did not take $NOTIFICATIONS"; }
    wait_until 90 host_registered || fail "plasmashell registered no StatusNotifierItem host"
}

# notices: plasmashell's notification popups on screen.
notices() { windows_of "$SERVER_PID" | awk "$AWK_FIELD"'field("type") == "notification" { print field("id") }'; }
