#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A Wayland session: the program runs on a headless weston, with a StatusNotifierItem host
# (xfce4-panel's systray, which itself runs on X11) on a private session bus. It registers its item,
# sends the day's verse as a notification, opens the reading dialog from the item's menu and the
# settings window on Activate, and SIGTERM ends it with 0 after writing data.dat. Its windows carry
# the app_id of its desktop entry.
set -euo pipefail
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
trap session_cleanup EXIT
trap 'exit 130' INT TERM HUP
session_environment

# ---- the session bus: private, and nothing on it is started behind the test's back ----------
cat >"$E2E_TMP/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$E2E_TMP</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
exec 4>"$E2E_TMP/bus.address"
dbus-daemon --config-file="$E2E_TMP/bus.conf" --nofork --print-address=4 >"$E2E_TMP/dbus.log" 2>&1 &
session_pids+=($!)
exec 4>&-
wait_until "$E2E_PATIENCE" grep -q unix: "$E2E_TMP/bus.address" || fail "dbus-daemon did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$E2E_TMP/bus.address")
export DBUS_SESSION_BUS_ADDRESS

bus_call() { # bus_call DEST PATH METHOD [ARG...]
    gdbus call --session --dest "$1" --object-path "$2" --method "$3" "${@:4}"
}
name_owned() { [[ $(bus_call org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "$1") == "(true,)" ]]; }
watcher_property() {
    bus_call org.kde.StatusNotifierWatcher /StatusNotifierWatcher org.freedesktop.DBus.Properties.Get \
        org.kde.StatusNotifierWatcher "$1"
}
host_registered() { [[ $(watcher_property IsStatusNotifierHostRegistered) == "(<true>,)" ]]; }

dbus-monitor --address "$DBUS_SESSION_BUS_ADDRESS" \
    "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
    >"$E2E_TMP/notify.log" 2>&1 &
session_pids+=($!)
wait_until "$E2E_PATIENCE" grep -q NameAcquired "$E2E_TMP/notify.log" || fail "dbus-monitor did not start"

# ---- the tray host: xfce4-panel with its systray, on an X server of its own -------------------
: >"$E2E_TMP/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$E2E_TMP/display" \
    >"$E2E_TMP/xvfb.log" 2>&1 &
session_pids+=($!)
wait_until "$E2E_PATIENCE" grep -q '[0-9]' "$E2E_TMP/display" || fail "Xvfb did not start"
PANEL_DISPLAY=:$(tr -dc 0-9 <"$E2E_TMP/display")

# One panel holding the systray, written before the panel starts so that it asks nothing.
channels=$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml
mkdir -p "$channels"
cat >"$channels/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd >"$E2E_TMP/xfconfd.log" 2>&1 &
session_pids+=($!)
wait_until "$E2E_PATIENCE" name_owned org.xfce.Xfconf || fail "xfconfd did not take its bus name"
DISPLAY=$PANEL_DISPLAY XDG_DATA_DIRS=/usr/local/share:/usr/share xfce4-panel --disable-wm-check \
    >"$E2E_TMP/panel.log" 2>&1 &
session_pids+=($!)
wait_until "$E2E_PATIENCE" name_owned org.kde.StatusNotifierWatcher || fail "no StatusNotifierWatcher"
wait_until "$E2E_PATIENCE" host_registered || fail "no StatusNotifierHost registered"

# ---- the compositor, with its scene graph readable ---------------------------------------------
XDG_DATA_DIRS=/usr/local/share:/usr/share weston --backend=headless-backend.so --socket=quillmere-wl \
    --idle-time=0 --debug --no-config >"$E2E_TMP/weston.log" 2>&1 &
session_pids+=($!)
wait_until "$E2E_PATIENCE" test -S "$XDG_RUNTIME_DIR/quillmere-wl" || fail "weston did not start"
export WAYLAND_DISPLAY=quillmere-wl QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland
# Under the sanitizers: the Wayland plugin's own leaks are suppressed by function name, which only
# the full unwinder records (libwayland and Mesa have no frame pointers).
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0
unset DISPLAY

# The program's top-level windows as weston sees them, one "title app_id" line each.
toplevels() {
    timeout 5 weston-debug scene-graph 2>/dev/null |
        awk -v pid="PID $APP_PID," '$0 ~ pid && /top-level window/ { print }'
}
count_toplevels() { toplevels | grep -c "$1" || true; }
toplevels_are() { [[ $(count_toplevels "'Quillmere'") == "$1" ]]; }

# ---- the program ------------------------------------------------------------------------------
settings_seed 'mainwindow\displyTime=3'
app_start
item_registered() { watcher_property RegisteredStatusNotifierItems | grep -q "StatusNotifierItem-$APP_PID-"; }
wait_until "$E2E_PATIENCE" item_registered || fail "the program registered no StatusNotifierItem"
ITEM=$(watcher_property RegisteredStatusNotifierItems | grep -o "org.kde.StatusNotifierItem-$APP_PID-[0-9]*" | head -n 1)
note "item $ITEM"

# The day's verse goes out as a notification.
notified() { grep -q 'string "Today Bible verse"' "$E2E_TMP/notify.log"; }
wait_until "$E2E_PATIENCE" notified || fail "no notification of the day's verse"
grep -A2 'member=Notify' "$E2E_TMP/notify.log" | grep -q 'string "Quillmere"' ||
    fail "the notification does not name the program"

toplevels_are 0 || fail "a window is shown at start: $(toplevels)"

# "Today verse..." from the item's menu.
menu=$(bus_call "$ITEM" /StatusNotifierItem org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem Menu |
    grep -o "objectpath '[^']*'" | cut -d"'" -f2)
layout=$(bus_call "$ITEM" "$menu" com.canonical.dbusmenu.GetLayout 0 "int32 -1" "@as []")
today_id=$(grep -oE "\(([0-9]+), \{[^}]*'label': <'Today verse...'>" <<<"$layout" | grep -oE '^\([0-9]+' | tr -d '(')
[[ -n $today_id ]] || fail "no 'Today verse...' in the menu: $layout"
bus_call "$ITEM" "$menu" com.canonical.dbusmenu.Event "$today_id" clicked '<0>' 0 >/dev/null
wait_until "$E2E_PATIENCE" toplevels_are 1 || fail "'Today verse...' opened no reading dialog: $(toplevels)"
# The app_id names the packaged desktop entry.
app_id=$(toplevels | sed -n "s/.*top-level window 'Quillmere' of \([^,]*\),.*/\1/p" | head -n 1)
[[ -f $(dirname "$0")/../../packaging/$app_id.desktop ]] ||
    fail "the dialog's app_id '$app_id' names no desktop entry of the program"

# Activate (a left click on the item) shows the settings window beside the dialog.
bus_call "$ITEM" /StatusNotifierItem org.kde.StatusNotifierItem.Activate 0 0 >/dev/null
wait_until "$E2E_PATIENCE" toplevels_are 2 || fail "Activate showed no settings window: $(toplevels)"

quit_by_signal TERM
expect_todays_entry
