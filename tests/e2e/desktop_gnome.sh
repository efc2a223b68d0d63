# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2034
# (A library: desktop.sh reads its variables.)
# GNOME Shell, headless on Wayland, with the AppIndicator extension (desktop gnome) or without it
# (gnome-noext, where the program has no icon), its notification service (a gjs program the
# session bus would start) and a private system bus for the shell's system services. A small
# extension of the test's own lets the test read the shell's state through org.gnome.Shell.Eval;
# the clicks come from a virtual pointer on the shell's own seat. Sourced by desktop.sh.

GNOME_SHELL=org.gnome.Shell
APPINDICATOR=ubuntu-appindicators@ubuntu.com
PROBE=quillmere-probe@quillmere.test

# shell_eval JS: the value of JS in the shell, as the JSON text of its result.
shell_eval() {
    local reply
    reply=$(gdbus call --session --dest "$GNOME_SHELL" --object-path /org/gnome/Shell \
        --method org.gnome.Shell.Eval "$1") || return 1
    [[ $reply == "(true, "* ]] || { note "Eval failed: $reply"; return 1; }
    reply=${reply#(true, \'}
    printf '%s\n' "${reply%\')}"
}

# shell_is JS VALUE: JS has that value in the shell.
shell_is() { [[ $(shell_eval "$1") == "$2" ]]; }

# The shell's system services (logind, accounts) look on the system bus; one of the test's own,
# with nobody on it, answers that none is there.
system_bus_start() {
    cat >"$E2E_TMP/system-bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$E2E_TMP/system-bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    dbus-daemon --config-file="$E2E_TMP/system-bus.conf" --nofork --nopidfile \
        >"$E2E_TMP/system-bus.log" 2>&1 &
    session_pids+=($!)
    wait_until "$E2E_PATIENCE" test -S "$E2E_TMP/system-bus" || fail "the system bus did not start"
    export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$E2E_TMP/system-bus
}

# The probe: GNOME 45 and later load extensions as modules, older ones as scripts.
probe_extension() {
    local folder=$XDG_DATA_HOME/gnome-shell/extensions/$PROBE major=$1
    mkdir -p "$folder"
    cat >"$folder/metadata.json" <<JSON
{ "uuid": "$PROBE", "name": "Quillmere's test probe", "description": "Lets the tests use Eval.",
  "shell-version": ["$major"] }
JSON
    if ((major >= 45)); then
        echo 'export default class { enable() { global.context.unsafe_mode = true; } disable() {} }' \
            >"$folder/extension.js"
    else
        echo 'function init() { return { enable() { global.context.unsafe_mode = true; }, disable() {} }; }' \
            >"$folder/extension.js"
    fi
}

desktop_start() {
    local with_tray=$1 major extensions
    session_bus_start
    system_bus_start
    unset DISPLAY
    major=$(gnome-shell --version | sed -n 's/^GNOME Shell \([0-9]*\).*/\1/p')
    probe_extension "$major"
    extensions="'$PROBE'"
    [[ $with_tray == yes ]] && extensions+=", '$APPINDICATOR'"
    # The shell's settings from a key file, since no dconf service runs.
    mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
    cat >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile" <<KEYS
[org/gnome/shell]
enabled-extensions=[$extensions]
disable-user-extensions=false
welcome-dialog-last-shown-version='$major'
KEYS
    local -a gnome=(env GSETTINGS_BACKEND=keyfile XDG_DATA_DIRS="$XDG_DATA_HOME:$SYSTEM_DATA_DIRS"
        XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland)
    "${gnome[@]}" gnome-shell --headless --wayland --no-x11 --virtual-monitor 1280x800 \
        --wayland-display=quillmere-gnome >"$E2E_TMP/gnome-shell.log" 2>&1 &
    session_pids+=($!)
    wait_until 90 bus_has_owner "$GNOME_SHELL" || fail "gnome-shell did not start: $(tail -n 20 "$E2E_TMP/gnome-shell.log")"
    wait_until "$E2E_PATIENCE" shell_eval 1 >/dev/null || fail "the probe extension did not allow Eval"
    # The pointer, before any client starts, so that each sees a seat with one.
    shell_eval "$(cat <<'JS'
let seat;
try { seat = global.stage.get_context().get_backend().get_default_seat(); }
catch (e) { seat = imports.gi.Clutter.get_default_backend().get_default_seat(); }
global.quillmerePointer = seat.create_virtual_device(imports.gi.Clutter.InputDeviceType.POINTER_DEVICE);
true
JS
)" >/dev/null || fail "no virtual pointer"
    # The shell starts in the overview, which holds the pointer until the user leaves it.
    wait_until "$E2E_PATIENCE" shell_is 'Main.layoutManager._startingUp' false || fail "the shell did not finish starting"
    shell_eval 'Main.overview.hide(); true' >/dev/null
    wait_until "$E2E_PATIENCE" shell_is 'Main.overview.visible || Main.overview.animationInProgress' false ||
        fail "the overview stays"
    # The shell tells that it was put in unsafe mode with a notification of its own; gone, it
    # leaves the banner to the program's.
    shell_eval 'Main.messageTray.getSources().forEach(s => s.destroy()); true' >/dev/null
    wait_until "$E2E_PATIENCE" shell_is '!Main.messageTray._banner' true || fail "the shell's own banner stays"
    # The notification service, as the session bus would start it.
    local -a service
    read -r -a service < <(sed -n 's/^Exec=//p' "$(desktop_service_file org.gnome.Shell.Notifications)")
    "${gnome[@]}" "${service[@]}" >"$E2E_TMP/notifications.log" 2>&1 &
    session_pids+=($!)
    wait_until "$E2E_PATIENCE" bus_has_owner "$NOTIFICATIONS" || fail "GNOME's notification service did not take $NOTIFICATIONS"
    if [[ $with_tray == yes ]]; then
        wait_until "$E2E_PATIENCE" bus_has_owner "$WATCHER" || fail "the AppIndicator extension started no watcher"
    fi
    sni_notify_monitor
    DESKTOP_PROGRAM=(env WAYLAND_DISPLAY=quillmere-gnome QT_QPA_PLATFORM=wayland
        XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome
        DESKTOP_SESSION=gnome)
}
desktop_service_file() {
    local folder
    for folder in ${SYSTEM_DATA_DIRS//:/ }; do
        [[ -f $folder/dbus-1/services/$1.service ]] && { echo "$folder/dbus-1/services/$1.service"; return 0; }
    done
    fail "no D-Bus service file for $1"
}

# The AppIndicator extension 46 (GNOME 43) drops an item now and then, under load, when its own
# proxy's set-up fails ("Argument two may not be null"), and says so in the shell's log.
# The program's is the only item on the test's bus.
host_dropped_item() { grep -m 1 "While initalizing proxy for" "$E2E_TMP/gnome-shell.log" || true; }
item_seen() { indicator_shown; }

# item_id: the watcher's name for the program's item, as it lists it; the extension's indicator
# for it is "appindicator-" and that name.
item_id() {
    local entry name
    for entry in $(registered_items); do
        name=${entry%%/*}
        [[ $(bus_name_pid "${name%@}") == "$APP_PID" ]] && { echo "$entry"; return 0; }
    done
    return 0
}
# program_indicator: in JS, the indicator in the top bar for the item the watcher lists now (an
# indicator of an earlier registration may linger a moment), or null.
program_indicator() { echo "(Main.panel.statusArea[\"appindicator-$(item_id)\"] || null)"; }
# host_drops_item: the extension drops the program's item as it does when its set-up of the item
# fails: it destroys the indicator, which takes the icon away and tells the bus the item is gone.
# The extension may just have dropped it by itself, so the indicator is waited for.
host_drops_item() {
    wait_until "$E2E_PATIENCE" indicator_dropped || fail "the top bar has no indicator to drop"
}
indicator_dropped() { shell_is "const i = $(program_indicator); i ? (i._indicator.destroy(), true) : false" true; }
# host_drops_every_item: from now on the extension drops each item right after registering it;
# drops_made counts those, and host_keeps_items ends it.
host_drops_every_item() {
    shell_eval "$(cat <<'JS'
const { Gio, GLib } = imports.gi;
global.quillmereDrops = 0;
global.quillmereDropping = Gio.DBus.session.signal_subscribe(null, 'org.kde.StatusNotifierWatcher',
    'StatusNotifierItemRegistered', '/StatusNotifierWatcher', null, Gio.DBusSignalFlags.NONE,
    (connection, sender, path, iface, signal, parameters) => {
        const [id] = parameters.deep_unpack();
        GLib.idle_add(GLib.PRIORITY_DEFAULT, () => {
            Object.entries(Main.panel.statusArea)
                .filter(([role, b]) => b && role === `appindicator-${id}`).map(([, b]) => b)
                .forEach(b => { global.quillmereDrops++; b._indicator.destroy(); });
            return GLib.SOURCE_REMOVE;
        });
    });
true
JS
)" >/dev/null || fail "the extension cannot be made to drop every item"
}
drops_made() { shell_eval 'global.quillmereDrops'; }
host_keeps_items() {
    shell_eval 'imports.gi.Gio.DBus.session.signal_unsubscribe(global.quillmereDropping); true' >/dev/null
}

# box_of ACTOR: "x=X y=Y width=W height=H" of the actor on screen, in JS.
box_of() {
    echo "[\"x\", \"y\", \"width\", \"height\"].map((name, k) => name + \"=\" + Math.round([...$1.get_transformed_position(), ...$1.get_transformed_size()][k])).join(\" \")"
}
# click_box BOX [BUTTON]: a click in the middle of a box as box_of gives it.
click_box() {
    local x y width height
    x=$(field x "$1") && y=$(field y "$1") && width=$(field width "$1") && height=$(field height "$1") ||
        fail "no box in '$1'"
    pointer_click $((x + width / 2)) $((y + height / 2)) "${2:-1}"
}

# pointer_click X Y [BUTTON]: the shell's pointer to X,Y and a click there (BUTTON 1, the left).
pointer_click() {
    pointer_move "$1" "$2"
    sleep 0.1
    shell_eval "$(cat <<JS
const p = global.quillmerePointer, Clutter = imports.gi.Clutter, t = imports.gi.GLib.get_monotonic_time();
p.notify_button(t, ${3:-1}, Clutter.ButtonState.PRESSED);
p.notify_button(t + 50000, ${3:-1}, Clutter.ButtonState.RELEASED);
true
JS
)" >/dev/null || fail "the click failed"
}

pointer_move() {
    shell_eval "global.quillmerePointer.notify_absolute_motion(imports.gi.GLib.get_monotonic_time(), $1, $2); true" \
        >/dev/null || fail "the pointer did not move to $1,$2"
}

# The program's icon in the top bar, "x=X y=Y width=W height=H", once it is on screen.
indicator_icon() {
    shell_eval "const i = $(program_indicator); i && i.mapped ? $(box_of i) : ''" | tr -d '"'
}
indicator_shown() { [[ -n $(indicator_icon) ]]; }
# A real middle click on it, once the banner before has left: a banner queued behind one that
# closes while it shows stays unshown until the user comes back from being idle (GNOME Shell 43).
icon_middle_click() {
    wait_until "$E2E_PATIENCE" notices_gone || fail "the banner before stays"
    # The extension puts the icon up once it has read the item's properties, and takes it away
    # for a moment where it drops the item and the program registers it again: the box is read
    # once, where the click goes.
    local box
    if ! wait_until "$E2E_PATIENCE" eval 'box=$(indicator_icon); [[ -n $box ]]'; then
        item_ready
        fail "no AppIndicator icon in the top bar"
    fi
    click_box "$box" 2
}

# The first icon of an item in the top bar, where a user sees the program's icon (its item is the
# only one on the test's bus), and a real middle click on it; the banner before may still be up.
icon_middle_click_at_once() {
    local box
    wait_until "$E2E_PATIENCE" eval 'box=$(first_indicator_icon); [[ -n $box ]]' || fail "no AppIndicator icon in the top bar"
    click_box "$box" 2
}
first_indicator_icon() {
    shell_eval "const e = Object.entries(Main.panel.statusArea).find(([role, b]) => role.startsWith('appindicator-') && b && b.mapped); e ? $(box_of 'e[1]') : ''" |
        tr -d '"'
}

# banner: "x=X y=Y width=W height=H" of the notification banner on screen, once it has slid
# into place.
banner() {
    shell_eval 'const b = Main.messageTray._banner; b && !Main.messageTray._bannerBin.get_transition("y") ? '"$(box_of b)"' : ""' |
        tr -d '"'
}
banner_shown() { [[ -n $(banner) ]]; }
# A banner stays while the user is away; it times out once the hand moves.
notices_gone() {
    pointer_move $((640 + SECONDS % 2)) 400
    shell_is '!Main.messageTray._banner' true
}
notice_click() {
    wait_until "$E2E_PATIENCE" banner_shown ||
        fail "GNOME Shell shows no banner: $(shell_eval 'JSON.stringify([Main.messageTray._notificationQueue.map(n => n.title), Main.messageTray._notificationState, Main.messageTray._busy, Main.messageTray.getSources().map(s => s.title + ":" + s.notifications.length)])')"
    click_box "$(banner)"
}

# The program's windows, "resizable=true|false id=ID" each: the reading window can be resized,
# the settings window cannot.
gnome_windows() {
    shell_eval "global.get_window_actors().map(a => a.meta_window).filter(w => w.get_pid() === $APP_PID && w.get_title() === 'Quillmere').map(w => 'resizable=' + w.allows_resize() + ' id=' + w.get_id()).join(';')" |
        tr -d '"' | tr ';' '\n' | sed '/^$/d'
}
readers() { gnome_windows | awk "$AWK_FIELD"'field("resizable") == "true" { print field("id") }'; }
settings_window() { gnome_windows | awk "$AWK_FIELD"'field("resizable") == "false" { print field("id"); exit }'; }
# window_close ID: the window's close box, as the shell's title bar sends it.
window_close() {
    shell_eval "global.get_window_actors().map(a => a.meta_window).filter(w => w.get_id() == $1).forEach(w => w.delete(global.get_current_time())); true" >/dev/null
}
