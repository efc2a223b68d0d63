# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2034,SC2120
# (A library: the scripts that source it read its variables and pass its optional arguments.)
# A StatusNotifierItem desktop for the end-to-end tests: Xvfb, a private session bus, openbox,
# xfconfd and xfce4-panel, whose systray plugin is the StatusNotifierItem host, and a notification
# server (dunst or xfce4-notifyd). It builds on session.sh, whose helpers it shares; scripts source
# this file instead, after `set -euo pipefail`.

# shellcheck source=tests/e2e/session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

XFCONFD=$(multiarch_file xfconf xfce4/xfconf/xfconfd)
XFCE4_NOTIFYD=$(multiarch_file xfce4-notifyd xfce4/notifyd/xfce4-notifyd)
WATCHER=org.kde.StatusNotifierWatcher
NOTIFICATIONS=org.freedesktop.Notifications

# sni_session_start [SERVER]: the whole desktop with SERVER (dunst or xfce4-notifyd) as the
# notification server; "none" leaves it out. With SNI_PANEL=later the panel is not started;
# sni_panel_start brings it up.
sni_session_start() {
    local server=${1:-dunst}
    session_begin
    x_server_start
    session_bus_start
    openbox_start
    sni_panel_config
    sni_xfconfd_start

    if [[ $server != none ]]; then
        sni_server_start "$server"
        wait_until "$E2E_PATIENCE" bus_has_owner "$NOTIFICATIONS" || fail "$server did not take $NOTIFICATIONS"
    fi

    [[ ${SNI_PANEL:-} == later ]] || sni_panel_start
    events_watch_start
    sni_notify_monitor
}

# sni_server_start SERVER: the notification server SERVER, dunst or xfce4-notifyd.
sni_server_start() {
    case $1 in
        dunst) sni_dunst ;;
        xfce4-notifyd) sni_xfce4_notifyd ;;
        *) fail "unknown notification server $1" ;;
    esac
}

# Every Notify and CloseNotification call on the bus, every signal of the notification service
# and every error reply, as the server received them, in notify.log: a line each, of named
# fields (bus_recorder.py lists them).
sni_notify_monitor() {
    /usr/bin/python3 "$E2E_DIR/bus_recorder.py" "$E2E_TMP/notify.log" 2>"$E2E_TMP/recorder.log" &
    session_pids+=($!)
    wait_until "$E2E_PATIENCE" grep -sqx ready "$E2E_TMP/notify.log" ||
        fail "the bus recorder did not start: $(cat "$E2E_TMP/recorder.log")"
}

# notify_calls: the Notify calls seen on the bus, a line each; `field NAME LINE` reads a field
# (app, replaces_id, icon, summary, body, actions, urgency, desktop_entry, image, expire).
notify_calls() { awk 'index($0, "member=Notify\t") == 1' "$E2E_TMP/notify.log"; }
notify_count() { notify_calls | wc -l; }
# notify_closes: how many NotificationClosed signals went over the bus.
notify_closes() { awk 'index($0, "member=NotificationClosed\t") == 1' "$E2E_TMP/notify.log" | wc -l; }
notify_closes_above() { (($(notify_closes) > $1)); }
# bus_error_seen NAME: an error reply whose name holds NAME went over the bus since the recorder
# started.
bus_error_seen() {
    awk -F'\t' -v name="$1" "$AWK_FIELD"'index(field("error"), name) { found = 1; exit } END { exit !found }' \
        "$E2E_TMP/notify.log"
}
# closed_by_call: the id of each notification closed by a CloseNotification call, one a line.
closed_by_call() {
    local call
    while IFS= read -r call; do
        field id "$call"
    done < <(awk 'index($0, "member=CloseNotification\t") == 1' "$E2E_TMP/notify.log")
}
closed_count_above() { (($(closed_by_call | wc -l) > $1)); }
notify_count_above() { (($(notify_count) > $1)); }
last_notify() { notify_calls | tail -n 1; }
# wait_notify COUNT: waits until more than COUNT Notify calls were seen, prints the last.
wait_notify() {
    wait_until "$E2E_PATIENCE" notify_count_above "$1" || fail "no notification was sent"
    last_notify
}
# other_notice_taken TAKE...: another program's notification with a default action, as
# notify-send sends it; once it has gone out, the command TAKE... takes its default action, and
# notify-send must see the action before the wait ends. What notify-send printed (the action's
# name) is left in $E2E_TMP/other.out.
other_notice_taken() {
    local count other
    count=$(notify_count)
    notify-send -A default=Open --wait "Another program" "Its own notification" >"$E2E_TMP/other.out" 2>&1 &
    other=$!
    session_pids+=("$other")
    wait_notify "$count" >/dev/null
    "$@"
    wait_until "$E2E_PATIENCE" process_ended "$other" || fail "notify-send saw no action"
}
# expect_field LINE NAME VALUE WHAT: the field NAME of the recorded LINE is VALUE.
expect_field() {
    [[ $2 =~ ^[0-9]+$ ]] && fail "expect_field takes a field's name, not its place ($2)"
    local got
    got=$(field "$2" "$1") || fail "no field $2 in: $1"
    [[ $got == "$3" ]] || fail "$4 is '$got', expected '$3' in: $1"
}

# watcher_signals MEMBER: how many of the watcher's signals MEMBER went over the bus.
watcher_signals() { awk -v line="member=$1" -F'\t' '$1 == line' "$E2E_TMP/notify.log" | wc -l; }

# watcher_property NAME: a property of the StatusNotifierWatcher, as gdbus prints it.
watcher_property() {
    gdbus call --session --dest "$WATCHER" --object-path /StatusNotifierWatcher \
        --method org.freedesktop.DBus.Properties.Get "$WATCHER" "$1" 2>/dev/null
}
# items_of_program: how many items of the program the watcher lists.
items_of_program() {
    local entry count=0
    for entry in $(registered_items); do
        [[ $(bus_name_pid "${entry%%/*}") == "$APP_PID" ]] && count=$((count + 1))
    done
    echo "$count"
}
host_registered() { [[ $(watcher_property IsStatusNotifierHostRegistered) == "(<true>,)" ]]; }

# ---- the program's item and its menu --------------------------------------------------------

# registered_items: the watcher's entries, one a line. Qt 5 registers a bus name of its own
# (org.kde.StatusNotifierItem-PID-N, the object at /StatusNotifierItem); Qt 6 and a platform
# theme's tray (lxqt-qtplugin) the connection's unique name and the object's path
# (":1.21/StatusNotifierItem"), which GNOME's AppIndicator extension lists as
# ":1.21@/StatusNotifierItem".
registered_items() { watcher_property RegisteredStatusNotifierItems | grep -o "'[^']*'" | tr -d "'"; }
# item_entry: "SERVICE PATH" of the item whose bus name the program (APP_PID) owns.
item_entry() {
    local entry service path
    for entry in $(registered_items); do
        entry=${entry/@\//\/}
        service=${entry%%/*}
        path=/StatusNotifierItem
        [[ $entry == */* ]] && path=/${entry#*/}
        [[ $(bus_name_pid "$service") == "$APP_PID" ]] && { echo "$service $path"; return 0; }
    done
    return 0
}
bus_name_pid() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetConnectionUnixProcessID "$1" 2>/dev/null |
        sed -n 's/^(uint32 \([0-9]*\),)$/\1/p'
}
item_service() { item_entry | cut -d' ' -f1; }
item_path() { item_entry | cut -d' ' -f2; }
item_registered() { [[ -n $(item_entry) ]]; }
# item_locate: ITEM_SERVICE and ITEM_PATH of the program's item, once the watcher lists it. A
# host may drop the item, and the program then registers it again; the program still owns the
# name meanwhile, so a call to it needs the list only to learn that name.
item_locate() {
    wait_until "$E2E_PATIENCE" item_found ||
        fail "the program's item is not registered; the watcher lists $(watcher_property RegisteredStatusNotifierItems)"
}
# item_found: ITEM_SERVICE and ITEM_PATH, as the watcher's list gives them now, are both there.
item_found() {
    ITEM_SERVICE=$(item_service) || true
    ITEM_PATH=$(item_path) || true
    [[ -n $ITEM_SERVICE && -n $ITEM_PATH ]]
}
item_call() { # item_call METHOD ARG...
    local method=$1
    shift
    item_locate
    gdbus call --session --dest "$ITEM_SERVICE" --object-path "$ITEM_PATH" \
        --method "org.kde.StatusNotifierItem.$method" -- "$@" >/dev/null
}
item_property() {
    item_locate
    gdbus call --session --dest "$ITEM_SERVICE" --object-path "$ITEM_PATH" \
        --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem "$1"
}
menu_path() { item_property Menu | grep -o "'/[^']*'" | tr -d "'"; }
# menu_entries: "id=ID<TAB>label=LABEL" for each entry of the item's menu, by GetLayout.
menu_entries() {
    local menu
    item_locate
    menu=$(menu_path)
    gdbus call --session --dest "$ITEM_SERVICE" --object-path "$menu" \
        --method com.canonical.dbusmenu.GetLayout -- 0 -1 '[]' |
        grep -o "<([0-9]*, {[^}]*'label': <'[^']*'>" |
        sed -E "s/^<\(([0-9]+), .*'label': <'([^']*)'>$/id=\1\tlabel=\2/"
}
# menu_labels: the entries' labels in the menu's order, joined with ";".
menu_labels() {
    local entry labels=()
    while IFS= read -r entry; do labels+=("$(field label "$entry")"); done < <(menu_entries)
    (IFS=';'; echo "${labels[*]}")
}
menu_click() { # menu_click LABEL
    local id
    id=$(field id "$(menu_entries | lines_with "label=$1" | head -n 1)") || true
    [[ -n $id ]] || fail "the menu has no entry '$1': $(menu_labels)"
    local menu
    item_locate
    menu=$(menu_path)
    gdbus call --session --dest "$ITEM_SERVICE" --object-path "$menu" \
        --method com.canonical.dbusmenu.Event -- "$id" clicked '<0>' 0 >/dev/null
}

# quit_by_menu: Quit from the item's menu ends the program with the exit code 0.
quit_by_menu() {
    menu_click Quit
    app_wait_exit
    ((APP_STATUS == 0)) || fail "exit code $APP_STATUS after Quit"
}

# expect_one_reader: one reading window opens, and no second one follows.
expect_one_reader() {
    wait_until "$E2E_PATIENCE" count_is readers 1 || fail "$(readers | wc -l) reading windows opened, not one"
    sleep 1
    count_is readers 1 || fail "$(readers | wc -l) reading windows opened"
}

# ---- the desktop's parts --------------------------------------------------------------------

# sni_panel_config [SIZE]: one panel along the top, SIZE pixels high (26), with the systray plugin
# alone, written before the panel starts, so it neither asks how to set itself up nor adds plugins
# of its own.
sni_panel_config() {
    local folder=$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml size=${1:-26}
    mkdir -p "$folder"
    cat >"$folder/xfce4-panel.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="length" type="uint" value="100"/>
      <property name="size" type="uint" value="$size"/>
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
}

# xfconfd serves the panel its configuration over the bus.
sni_xfconfd_start() {
    XDG_DATA_DIRS=$SYSTEM_DATA_DIRS "$XFCONFD" >"$E2E_TMP/xfconfd.log" 2>&1 &
    XFCONFD_PID=$!
    session_pids+=($!)
    wait_until "$E2E_PATIENCE" bus_has_owner org.xfce.Xfconf || fail "xfconfd did not take its name"
}

sni_panel_start() {
    sni_panel_launch
    sni_panel_ready
}
# sni_panel_launch: the panel's process, PANEL_PID; sni_panel_ready waits for its watcher and host.
sni_panel_launch() {
    XDG_DATA_DIRS=$SYSTEM_DATA_DIRS xfce4-panel --disable-wm-check >"$E2E_TMP/panel.log" 2>&1 &
    PANEL_PID=$!
    session_pids+=($!)
}
sni_panel_ready() {
    wait_until "$E2E_PATIENCE" bus_has_owner "$WATCHER" || fail "the panel did not start the watcher"
    wait_until "$E2E_PATIENCE" host_registered || fail "the panel registered no StatusNotifierItem host"
}

sni_dunst() {
    mkdir -p "$E2E_TMP/dunst"
    cat >"$E2E_TMP/dunst/dunstrc" <<'CONF'
[global]
    monitor = 0
    follow = none
    width = 300
    height = 300
    origin = top-right
    offset = 10x40
    mouse_left_click = close_current
    mouse_middle_click = do_action, close_current
    mouse_right_click = close_all
CONF
    XDG_DATA_DIRS=$SYSTEM_DATA_DIRS dunst -config "$E2E_TMP/dunst/dunstrc" >"$E2E_TMP/dunst.log" 2>&1 &
    SERVER_PID=$!
    session_pids+=($!)
}

# dunst_notice [NTH]: the window of dunst's NTH notification on screen, "" while there is none.
dunst_notice() { xdotool search --onlyvisible --class '^Dunst$' 2>/dev/null | sed -n "${1:-1}p"; }
dunst_notice_shown() { [[ -n $(dunst_notice "${1:-1}") ]]; }

# dunst_take_default_action: dunst's middle click on its notification on screen, which sni_dunst
# configures to take the default action.
dunst_take_default_action() {
    wait_until "$E2E_PATIENCE" dunst_notice_shown || fail "dunst shows no notification"
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$(dunst_notice)")"
    pointer_to $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    xdotool click 2
}

sni_xfce4_notifyd() {
    XDG_DATA_DIRS=$SYSTEM_DATA_DIRS "$XFCE4_NOTIFYD" >"$E2E_TMP/xfce4-notifyd.log" 2>&1 &
    SERVER_PID=$!
    session_pids+=($!)
}
