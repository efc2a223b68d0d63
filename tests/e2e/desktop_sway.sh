# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2034
# (A library: desktop.sh reads its variables.)
# sway, headless, with waybar (whose tray is the StatusNotifierItem host and watcher) and mako as
# the notification server; the program runs natively on Wayland. sway refuses to run as root, so
# the whole session, the program included, runs as a throwaway user. The pointer is wlpointer's
# virtual one, moved and pressed by sway's own seat commands. Sourced by desktop.sh.

WLPOINTER=${WLPOINTER:-$E2E_BUILD/tests/e2e/wlpointer/wlpointer}
[[ -x $WLPOINTER ]] || fail "no $WLPOINTER; build it (cmake --build build --target wlpointer) or set WLPOINTER"
SWAY_USER=65534
as_sway_user=(setpriv --reuid="$SWAY_USER" --regid="$SWAY_USER" --clear-groups)

desktop_start() {
    session_bus_start
    unset DISPLAY
    mkdir -p "$XDG_CONFIG_HOME/sway" "$XDG_CONFIG_HOME/waybar" "$XDG_CONFIG_HOME/mako"
    cat >"$XDG_CONFIG_HOME/sway/config" <<'CONF'
output HEADLESS-1 resolution 1280x800 position 0,0
xwayland disable
focus_follows_mouse no
CONF
    cat >"$XDG_CONFIG_HOME/waybar/config" <<'CONF'
{ "layer": "top", "position": "top", "height": 30, "modules-left": ["tray"],
  "tray": { "icon-size": 20, "spacing": 4 } }
CONF
    # Notifications in the middle of the screen, where notice_click presses.
    printf 'anchor=center\n' >"$XDG_CONFIG_HOME/mako/config"
    # That user may not reach a build inside root's home: it runs copies.
    mkdir -p "$E2E_TMP/bin"
    install -m 0755 "$QUILLMERE" "$WLPOINTER" "$E2E_TMP/bin/"
    QUILLMERE=$E2E_TMP/bin/$(basename "$QUILLMERE")
    WLPOINTER=$E2E_TMP/bin/$(basename "$WLPOINTER")
    chown -R "$SWAY_USER:$SWAY_USER" "$E2E_TMP"
    # Nor the suppressions file of the sanitizers.
    if [[ ${LSAN_OPTIONS:-} =~ suppressions=([^:]*) ]]; then
        install -m 0644 "${BASH_REMATCH[1]}" "$TMPDIR/lsan.supp"
        export LSAN_OPTIONS=${LSAN_OPTIONS/"${BASH_REMATCH[0]}"/suppressions=$TMPDIR/lsan.supp}
    fi

    XDG_DATA_DIRS=$SYSTEM_DATA_DIRS WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman "${as_sway_user[@]}" sway >"$E2E_TMP/sway.log" 2>&1 &
    SWAY_PID=$!
    session_pids+=($!)
    wait_until "$E2E_PATIENCE" sway_up || fail "sway did not start: $(tail -n 5 "$E2E_TMP/sway.log")"
    WAYLAND_DISPLAY=$(cd "$XDG_RUNTIME_DIR" && compgen -G 'wayland-[0-9]' | head -n 1)
    SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.$SWAY_PID.sock")
    export WAYLAND_DISPLAY SWAYSOCK QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland

    # The pointer comes first, so that every client sees the seat with one.
    "${as_sway_user[@]}" "$WLPOINTER" >"$E2E_TMP/wlpointer.log" 2>&1 &
    session_pids+=($!)
    wait_until "$E2E_PATIENCE" grep -q ready "$E2E_TMP/wlpointer.log" || fail "wlpointer: $(cat "$E2E_TMP/wlpointer.log")"
    XDG_DATA_DIRS=$SYSTEM_DATA_DIRS "${as_sway_user[@]}" mako >"$E2E_TMP/mako.log" 2>&1 &
    session_pids+=($!)
    wait_until "$E2E_PATIENCE" bus_has_owner "$NOTIFICATIONS" || fail "mako did not take $NOTIFICATIONS"
    [[ $1 == later ]] || tray_start
    sni_notify_monitor
    DESKTOP_PROGRAM=("${as_sway_user[@]}" env XDG_CURRENT_DESKTOP=sway XDG_SESSION_DESKTOP=sway)
}
# tray_start: waybar, whose tray is the host and the watcher.
tray_start() {
    XDG_DATA_DIRS=$SYSTEM_DATA_DIRS "${as_sway_user[@]}" waybar >"$E2E_TMP/waybar.log" 2>&1 &
    session_pids+=($!)
    wait_until "$E2E_PATIENCE" bus_has_owner "$WATCHER" || fail "waybar started no watcher"
    wait_until "$E2E_PATIENCE" host_registered || fail "waybar registered no StatusNotifierItem host"
}
sway_up() { compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.$SWAY_PID.sock" >/dev/null && compgen -G "$XDG_RUNTIME_DIR/wayland-[0-9]" >/dev/null; }

# pointer_click X Y [BUTTON]: the pointer to X,Y on the output, and a click there.
pointer_click() {
    local button=${3:-1}
    swaymsg -q seat - cursor set "$1" "$2"
    swaymsg -q seat - cursor press "button$button"
    swaymsg -q seat - cursor release "button$button"
}

# mako's notifications on screen, a line each, by its own interface (makoctl's output differs
# between versions).
notices() {
    gdbus call --session --dest "$NOTIFICATIONS" --object-path /fr/emersion/Mako \
        --method fr.emersion.Mako.ListNotifications | grep -o "'app-name'"
}
# No X windows to click: the press goes where mako's config puts the notification.
notice_click() {
    wait_until "$E2E_PATIENCE" count_is notices 1 || fail "mako shows no notification"
    pointer_click 640 400
}

# The program's windows in sway's tree, "type=TYPE id=ID" each. sway tiles the reading window and floats
# the settings window, whose size is fixed.
sway_windows() {
    swaymsg -t get_tree -r | python3 -c '
import json, sys
pid = int(sys.argv[1])
def walk(node):
    if node.get("pid") == pid and node.get("name") == "Quillmere":
        print("type=%s id=%s" % (node["type"], node["id"]))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$APP_PID"
}
# The reading window's app_id names the packaged desktop entry, so docks show its name and icon.
reader_checks() {
    local app_id
    app_id=$(swaymsg -t get_tree -r | python3 -c '
import json, sys
def walk(node):
    if node.get("id") == int(sys.argv[1]):
        print(node.get("app_id"))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$(readers | head -n 1)")
    [[ -f $(dirname "$0")/../../packaging/$app_id.desktop ]] ||
        fail "the reading window's app_id '$app_id' names no desktop entry of the program"
}
readers() { sway_windows | awk "$AWK_FIELD"'field("type") == "con" { print field("id") }'; }
settings_window() { sway_windows | awk "$AWK_FIELD"'field("type") == "floating_con" { print field("id"); exit }'; }
# window_close ID: the close box's request, xdg_toplevel's close.
window_close() { swaymsg -q "[con_id=$1] kill"; }
