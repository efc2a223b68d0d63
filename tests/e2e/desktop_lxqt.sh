# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2034
# (A library: desktop.sh reads its variables.)
# LXQt on Xvfb: openbox, lxqt-panel with its Status Notifier plugin (which is also the watcher)
# and lxqt-notificationd; the program with LXQt's platform theme, as an LXQt session starts it.
# Sourced by desktop.sh.

# The panel and the theme look for their packaged configuration in /usr/share.
LXQT_CONFIG_DIRS=/etc/xdg:/usr/share
NOTIFICATION_SERVER="lxqt-notificationd"

desktop_start() {
    desktop_platform_theme lxqt
    x_server_start
    session_bus_start
    openbox_start
    events_watch_start
    # One panel along the top with the Status Notifier plugin alone, so nothing asks to be set up.
    mkdir -p "$XDG_CONFIG_HOME/lxqt"
    cat >"$XDG_CONFIG_HOME/lxqt/panel.conf" <<'CONF'
[General]
__userfile__=true
panels=panel1

[panel1]
plugins=statusnotifier
position=Top
panelSize=32
iconSize=22

[statusnotifier]
type=statusnotifier
CONF
    local -a lxqt=(env XDG_CONFIG_DIRS="$LXQT_CONFIG_DIRS" XDG_DATA_DIRS="$SYSTEM_DATA_DIRS"
        XDG_CURRENT_DESKTOP=LXQt)
    "${lxqt[@]}" lxqt-notificationd >"$E2E_TMP/lxqt-notificationd.log" 2>&1 &
    SERVER_PID=$!
    session_pids+=($!)
    "${lxqt[@]}" lxqt-panel >"$E2E_TMP/panel.log" 2>&1 &
    session_pids+=($!)
    wait_until "$E2E_PATIENCE" bus_has_owner "$NOTIFICATIONS" || fail "lxqt-notificationd did not take $NOTIFICATIONS"
    wait_until "$E2E_PATIENCE" bus_has_owner "$WATCHER" || fail "lxqt-panel did not start the watcher"
    sni_notify_monitor
    DESKTOP_PROGRAM=(env XDG_CURRENT_DESKTOP=LXQt XDG_SESSION_DESKTOP=LXQt DESKTOP_SESSION=LXQt
        XDG_CONFIG_DIRS="$LXQT_CONFIG_DIRS"
        QT_QPA_PLATFORMTHEME="$PLATFORM_THEME")
}

# notices: lxqt-notificationd's window while it shows a notification.
notices() { windows_of "$SERVER_PID" | awk "$AWK_FIELD"'{ print field("id") }'; }
