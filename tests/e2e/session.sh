# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2034,SC2120
# (A library: the scripts that source it read its variables and pass its optional arguments.)
# The end-to-end harness: a private X session (Xvfb, openbox, the XEmbed tray host trayer), a
# private home, and helpers that start, drive and watch the program. Test scripts source it after
# `set -euo pipefail`; everything it starts is stopped by pid when the script exits.
#
# The program and the xprobe helper are QUILLMERE and XPROBE, as CTest sets them; by hand they
# default to those of the build folder E2E_BUILD, itself `build` beside the sources.

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_BUILD=${E2E_BUILD:-$E2E_DIR/../../build}
# Absolute, as the program is started from a working folder of its own.
QUILLMERE=$(realpath -m -s "${QUILLMERE:-$E2E_BUILD/app/quillmere}")
XPROBE=$(realpath -m -s "${XPROBE:-$E2E_BUILD/tests/e2e/xprobe/xprobe}")
export QUILLMERE XPROBE
for program in "$QUILLMERE" "$XPROBE"; do
    [[ -x $program ]] || {
        echo "FAIL: no $program; build it (cmake --build build --target quillmere xprobe)," \
            "or name the build folder in E2E_BUILD" >&2
        exit 1
    }
done

# For awk programs over lines of named fields, as xprobe writes them: field("pid") is the value
# of the line's pid=... field, "" when it has none (with -F'\t' for fields separated by tabs).
# Put it before the program:
#     awk -v pid="$APP_PID" "$AWK_FIELD"'field("pid") == pid { print field("id") }'
AWK_FIELD='function field(name,   i) {
    for (i = 1; i <= NF; i++) if (index($i, name "=") == 1) return substr($i, length(name) + 2)
    return ""
}
'

WAIT_POLL=0.05     # seconds between two looks at the X server or a file
E2E_PATIENCE=30    # seconds any one expected thing may take on a loaded machine
# shellcheck source=tests/support/wait.sh
source "$E2E_DIR/../support/wait.sh"
# shellcheck source=tests/support/xvfb.sh
source "$E2E_DIR/../support/xvfb.sh"
# The desktop's own programs need the system's data folders, which the program's are not.
SYSTEM_DATA_DIRS=/usr/local/share:/usr/share

# multiarch_file PACKAGE PATH: where the package installed the file ending in /usr/lib/TRIPLET/PATH,
# wherever this machine's architecture keeps it.
multiarch_file() {
    # Reads the whole list: leaving early would end dpkg with SIGPIPE, which pipefail reports.
    dpkg -L "$1" 2>/dev/null | awk -v end="/$2" '
        !found && substr($0, length($0) - length(end) + 1) == end { print; found = 1 }
        END { exit !found }' ||
        echo "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null)/$2"
}
FAKETIME_LIB=$(multiarch_file libfaketime faketime/libfaketimeMT.so.1)

session_pids=()    # helpers of the session, stopped last
app_pids=()        # every copy of the program started, stopped first
APP_PID=
APP_COUNT=0

# fail MESSAGE: ends the test with MESSAGE and where it failed, the innermost call first.
fail() {
    echo "FAIL: $*" >&2
    local i
    for ((i = 1; i < ${#BASH_SOURCE[@]}; i++)); do
        echo "  at ${BASH_SOURCE[i]#"$E2E_DIR/"}:${BASH_LINENO[i - 1]} (${FUNCNAME[i]})" >&2
    done
    exit 1
}

note() {
    echo "-- $*" >&2
}

# session_cleanup [STATUS]: stops everything the session started and ends the script with STATUS,
# by default the status the script is ending with. A trap that does more first passes the status
# on as an argument: under `set -e` a step such as `(exit $status)` that restores it would end
# the trap there, after a failure, with the whole session left running.
session_cleanup() {
    local status=${1:-$?}
    set +e
    if ((status != 0)) && [[ -n ${E2E_TMP:-} ]]; then
        echo "== window events" >&2
        cat "$E2E_TMP/events.log" >&2 2>/dev/null
        echo "== windows now" >&2
        [[ -n ${DISPLAY:-} ]] && "$XPROBE" list >&2 2>/dev/null
        echo "== session processes" >&2
        for pid in "${session_pids[@]}"; do
            echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" \
                "$(grep -s State "/proc/$pid/status" || echo gone)" >&2
        done
        for log in "$E2E_TMP"/{trayer,openbox}.log; do
            [[ -s $log ]] && { echo "== $log" >&2; tail -n 20 "$log" >&2; }
        done
        for log in "$E2E_TMP"/app.*.log; do
            [[ -s $log ]] && { echo "== $log" >&2; tail -n 40 "$log" >&2; }
        done
    fi
    local pid i
    for pid in "${app_pids[@]}"; do stop_pid "$pid"; done
    for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do stop_pid "${session_pids[i]}"; done
    # A sanitizer's report fails the test even when the program's exit code is not looked at.
    if [[ -n ${E2E_TMP:-} ]] && grep -l -E '==[0-9]+==ERROR: (Address|Leak)Sanitizer|runtime error:' \
        "$E2E_TMP"/app.*.log 2>/dev/null; then
        echo "FAIL: a sanitizer reported a fault in the program" >&2
        for log in "$E2E_TMP"/app.*.log; do cat "$log" >&2; done
        ((status != 0)) || status=1
    fi
    if [[ -n ${E2E_TMP:-} ]]; then
        chmod -R u+rwX "$E2E_TMP" 2>/dev/null
        rm -rf "$E2E_TMP"
    fi
    exit "$status"
}

# A home, XDG folders, working folder and temporary folder of the test's own; nothing of the
# real user's environment reaches the program.
session_environment() {
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/quillmere-e2e.XXXXXX")
    chmod 0755 "$E2E_TMP"
    export HOME=$E2E_TMP/home
    export XDG_CONFIG_HOME=$HOME/.config
    export XDG_DATA_HOME=$HOME/.local/share
    export XDG_STATE_HOME=$HOME/.local/state
    export XDG_CACHE_HOME=$HOME/.cache
    export XDG_CONFIG_DIRS=$E2E_TMP/xdg-config-dirs
    export XDG_DATA_DIRS=$E2E_TMP/xdg-data-dirs
    export XDG_RUNTIME_DIR=$E2E_TMP/runtime
    export TMPDIR=$E2E_TMP/tmp
    WORK=$E2E_TMP/work
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME" \
        "$XDG_CONFIG_DIRS" "$XDG_DATA_DIRS" "$XDG_RUNTIME_DIR" "$TMPDIR" "$WORK"
    chmod 0700 "$XDG_RUNTIME_DIR"
    SETTINGS_FILE=$XDG_CONFIG_HOME/Brackenfold/Quillmere.conf
    AUTOSTART_FILE=$XDG_CONFIG_HOME/autostart/Quillmere.desktop
    DATA_FILE=$WORK/data.dat

    # Without a session bus Qt docks an XEmbed icon and draws its own balloons, which the tests
    # can see; through a StatusNotifierItem host they would be desktop notifications.
    unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER XAUTHORITY XDG_CURRENT_DESKTOP \
        XDG_SESSION_DESKTOP DESKTOP_SESSION QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE \
        QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI \
        QT_ENABLE_HIGHDPI_SCALING QT_SCALE_FACTOR_ROUNDING_POLICY WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    export XDG_SESSION_TYPE=x11
}

# session_begin: the cleanup on exit and the private environment, which every session starts with.
session_begin() {
    trap session_cleanup EXIT
    trap 'exit 130' INT TERM HUP
    session_environment
}

session_start() {
    session_begin
    # E2E_DPI=192 makes a 200 % screen, with Xft.dpi set as GNOME and Xfce set it.
    x_server_start -dpi "${E2E_DPI:-96}"
    [[ -z ${E2E_DPI:-} ]] || echo "Xft.dpi: $E2E_DPI" | xrdb -merge -nocpp
    openbox_start
    "$XPROBE" wm-ready || fail "openbox manages no windows"
    trayer_start
    events_watch_start
}

# x_server_start [XVFB-OPTION...]: an Xvfb on a free display, which DISPLAY then names; its screen
# is E2E_SCREEN, by default 1280x800x24.
x_server_start() {
    xvfb_start "$E2E_TMP" "${E2E_SCREEN:-1280x800x24}" "$E2E_PATIENCE" "$@"
    wait_until "$E2E_PATIENCE" x_server_answers || fail "Xvfb does not answer on $DISPLAY"
}

openbox_start() {
    # XDG_CONFIG_DIRS is private, so name the packaged configuration.
    local -a config=()
    [[ -r /etc/xdg/openbox/rc.xml ]] && config=(--config-file /etc/xdg/openbox/rc.xml)
    # The window manager needs the system's themes, which the private data folders hide.
    XDG_DATA_DIRS=$SYSTEM_DATA_DIRS openbox "${config[@]}" >"$E2E_TMP/openbox.log" 2>&1 &
    OPENBOX_PID=$!
    session_pids+=($!)
    wait_until "$E2E_PATIENCE" window_manager_ready || fail "openbox did not start"
}

# The XEmbed tray; tray_icon finds the icons docked in it.
trayer_start() {
    trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
        --transparent false >"$E2E_TMP/trayer.log" 2>&1 &
    TRAYER_PID=$!
    session_pids+=($!)
    # trayer owns the tray selection before its panel is up, and an icon that docks in between
    # is never shown: wait for both.
    wait_until "$E2E_PATIENCE" "$XPROBE" owner _NET_SYSTEM_TRAY_S0 >/dev/null ||
        fail "trayer did not take the system tray"
    wait_until "$E2E_PATIENCE" tray_panel_shown || fail "trayer's panel did not appear"
}

# session_bus_start: a session bus of the test's own that can start nothing: a service asked for
# that is not running must stay absent, not be started behind the test's back from the system's
# folders.
session_bus_start() {
    local bus_config=$E2E_TMP/bus.conf addressfile=$E2E_TMP/bus.address
    cat >"$bus_config" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$E2E_TMP</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <!-- The sessions that run as a throwaway user share it with the test, which is root. -->
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    : >"$addressfile"
    dbus-daemon --config-file="$bus_config" --nofork --nopidfile --print-address=3 \
        3>"$addressfile" >"$E2E_TMP/bus.log" 2>&1 &
    session_pids+=($!)
    wait_until "$E2E_PATIENCE" grep -q unix: "$addressfile" || fail "dbus-daemon did not start"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$addressfile")
    export DBUS_SESSION_BUS_ADDRESS
    local activatable
    activatable=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.ListActivatableNames)
    [[ $activatable == "(['org.freedesktop.DBus'],)" ]] || fail "the private bus can start services: $activatable"
}

bus_has_owner() {
    [[ $(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null) == "(true,)" ]]
}

# Every window event of the display, in events.log.
events_watch_start() {
    "$XPROBE" watch >"$E2E_TMP/events.log" 2>&1 &
    session_pids+=($!)
    wait_until "$E2E_PATIENCE" grep -q event=ready "$E2E_TMP/events.log" || fail "xprobe watch did not start"
}

x_server_answers() { "$XPROBE" list >/dev/null 2>&1; }
tray_panel_shown() {
    windows_of "$TRAYER_PID" | awk "$AWK_FIELD"'field("name") == "panel" { found = 1 } END { exit !found }'
}
window_manager_ready() {
    kill -0 "$OPENBOX_PID" 2>/dev/null || fail "openbox ended: $(cat "$E2E_TMP/openbox.log")"
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# ---- the program ---------------------------------------------------------------------------

# settings_seed LINE...: writes the settings file with the given lines of its [Quillmere] group.
settings_seed() {
    mkdir -p "$(dirname "$SETTINGS_FILE")"
    { echo '[Quillmere]'; printf '%s\n' "$@"; } >"$SETTINGS_FILE"
}

# leaks_left_to_the_desktop: a whole desktop loads its own plugins into the program (a platform
# theme, Qt's Wayland plugin), which keep blocks holding the menu's icons past exit; LeakSanitizer
# then reports them as the program's. Under a sanitizer these sessions check everything but leaks,
# which the Xfce, XEmbed and offscreen runs and valgrind keep checking.
leaks_left_to_the_desktop() { export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"; }

# app_start [COMMAND-PREFIX...]: starts the program in $WORK, in the background. With E2E_DATE
# set, the program's clock starts at that date and runs on. Sets APP_PID and APP_LOG.
app_start() {
    APP_COUNT=$((APP_COUNT + 1))
    APP_LOG=$E2E_TMP/app.$APP_COUNT.log
    local -a environment=()
    if [[ -n ${E2E_DATE:-} ]]; then
        # The sanitizer runtime insists on coming first; libfaketime must come first to work.
        environment=(LD_PRELOAD="$FAKETIME_LIB" FAKETIME="@$E2E_DATE" DONT_FAKE_MONOTONIC=1
            ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
    fi
    (cd "$WORK" && exec env "${environment[@]}" "$@" "$QUILLMERE") >"$APP_LOG" 2>&1 &
    APP_PID=$!
    app_pids+=("$APP_PID")
    note "started the program, pid $APP_PID"
}

# app_start_paced COMMAND...: app_start, then a wait until COMMAND succeeds; PACE is the seconds
# from the start to then. The program answers one event of the desktop with a few calls, far
# less than its whole start, so a check that an event changed nothing waits PACE after it: a
# program slowed down (a loaded machine, a sanitizer) has that much longer to show the fault.
app_start_paced() {
    local begun=$EPOCHREALTIME
    app_start
    wait_until "$E2E_PATIENCE" "$@" || fail "the program's start did not come to: $*"
    PACE=$(awk -v from="$begun" -v to="$EPOCHREALTIME" 'BEGIN { printf "%.2f", to - from }')
}

app_running() { kill -0 "${1:-$APP_PID}" 2>/dev/null; }

# app_wait_exit [PID]: waits (bounded) for the program to end; sets APP_STATUS to its exit code.
app_wait_exit() {
    local pid=${1:-$APP_PID}
    wait_until "$E2E_PATIENCE" process_ended "$pid" || fail "pid $pid did not end"
    APP_STATUS=0
    wait "$pid" || APP_STATUS=$?
}

# ---- windows -------------------------------------------------------------------------------

# windows_of PID: xprobe's lines for the viewable windows of that process.
windows_of() {
    "$XPROBE" list | awk -v pid="${1:-$APP_PID}" "$AWK_FIELD"'field("state") == "viewable" && field("pid") == pid'
}

# field NAME LINE: the value of NAME=... in a line of named fields: xprobe's, separated by
# blanks, or the bus recorder's, separated by tabs, whose \t, \n and \\ are read back.
field() {
    local name=$1 line=$2 word separator=' '
    [[ $line == *$'\t'* ]] && separator=$'\t'
    local -a words
    IFS=$separator read -r -a words <<<"$line"
    for word in "${words[@]}"; do
        [[ $word == "$name="* ]] || continue
        if [[ $separator == $'\t' ]]; then printf '%b\n' "${word#"$name="}"; else echo "${word#"$name="}"; fi
        return 0
    done
    return 1
}

# lines_with NAME=VALUE...: the lines of stdin, of named fields as `field` reads them, that hold
# each NAME=VALUE as a whole field.
lines_with() {
    awk -v wanted="$(printf '%s\n' "$@")" '
        BEGIN { n = split(wanted, want, "\n") }
        {
            split($0, fields, index($0, "\t") ? "\t" : " ")
            delete have
            for (i in fields) have[fields[i]] = 1
            for (i = 1; i <= n; i++) if (!(want[i] in have)) next
            print
        }'
}

# The docked icon: the program's window that lives inside trayer's panel.
tray_icon() {
    windows_of | awk -v tray="$TRAYER_PID" "$AWK_FIELD"'field("in") == tray { print field("id"); exit }'
}
tray_icon_docked() { [[ -n $(tray_icon) ]]; }
tray_icon_gone() { [[ -z $(tray_icon) ]]; }

# windows_titled TYPE TITLE: ids of the program's viewable managed windows of that type and title.
windows_titled() {
    local title=${2// /_}
    windows_of | awk -v type="$1" -v name="$title" "$AWK_FIELD"'
        field("type") == type && field("name") == name { print field("id") }'
}
count_windows() { windows_titled "$@" | wc -l; }

# The reading dialogs and the About dialogs.
readers() { windows_titled dialog Quillmere; }
abouts() { windows_titled dialog About...; }
# count_is LISTER N: the function LISTER prints N lines.
count_is() { [[ $($1 | wc -l) == "$2" ]]; }

# The settings window is a tool window ("utility"); the dialogs are "dialog" windows.
settings_window() { windows_titled utility Quillmere | head -n 1; }
settings_shown() { [[ -n $(settings_window) ]]; }
settings_hidden() { [[ -z $(settings_window) ]]; }

# window_line WINDOW: xprobe's line for that window, "" once it is gone.
window_line() { "$XPROBE" list | awk -v id="$1" "$AWK_FIELD"'field("id") == id { print; exit }'; }

# wholly_within WINDOW WIDTH HEIGHT: the window, with its frame, lies wholly inside the rectangle
# of that size at the screen's top left corner.
wholly_within() {
    local line w h x y extents left right top bottom
    line=$(window_line "$1")
    [[ -n $line ]] || return 1
    IFS='x+' read -r w h x y <<<"$(field geom "$line")"
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
    IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
    ((x - left >= 0 && y - top >= 0 && x + w + right <= $2 && y + h + bottom <= $3))
}

# click WINDOW [BUTTON [TIMES]]: moves the pointer to the middle of the window and clicks there.
click() {
    local window=$1 button=${2:-1} times=${3:-1} line geom x y w h
    line=$(window_line "$window")
    [[ -n $line ]] || fail "window $window is gone"
    geom=$(field geom "$line")
    IFS='x+' read -r w h x y <<<"$geom"
    pointer_to $((x + w / 2)) $((y + h / 2))
    xdotool click --repeat "$times" --delay 80 "$button"
}

# pointer_to X Y: moves the pointer and waits until it is there. (xdotool's own --sync waits for
# a motion, which never comes when the pointer is already in place.)
pointer_to() {
    xdotool mousemove "$1" "$2"
    wait_until "$E2E_PATIENCE" pointer_at "$1" "$2" || fail "the pointer did not move to $1,$2"
}
pointer_at() { [[ $(xdotool getmouselocation 2>/dev/null) == "x:$1 y:$2 "* ]]; }

# settled_hash WINDOW: xprobe's hash of what the window shows, once it has stopped changing.
settled_hash() {
    local before now i
    before=$("$XPROBE" hash "$1") || fail "window $1 cannot be read"
    for ((i = 0; i < 100; i++)); do
        sleep 0.2
        now=$("$XPROBE" hash "$1") || fail "window $1 cannot be read"
        [[ $now == "$before" ]] && { echo "$now"; return 0; }
        before=$now
    done
    fail "window $1 keeps changing"
}

# activate_window WINDOW WHAT: makes the window the active one; fails, naming it WHAT, when it
# does not take the focus.
activate_window() {
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    wait_until "$E2E_PATIENCE" window_active "$1" || fail "$2 did not take the focus"
}
window_active() { [[ $(xdotool getactivewindow 2>/dev/null) == $(($1)) ]]; }

# ---- window events -------------------------------------------------------------------------

events_mark() { wc -l <"$E2E_TMP/events.log"; }

# balloon_after MARK: the first balloon (a tooltip-type window of the program) mapped after MARK,
# as its event line with line=LINE-NUMBER (in events.log) in front.
balloon_after() {
    awk -v mark="$1" -v pid="$APP_PID" "$AWK_FIELD"'
        NR > mark && field("event") == "map" && field("pid") == pid && field("type") == "tooltip" {
            print "line=" NR, $0; exit
        }' "$E2E_TMP/events.log"
}
balloon_shown_after() { [[ -n $(balloon_after "$1") ]]; }

# wait_balloon MARK: waits for a balloon after MARK and prints it as balloon_after does. A balloon
# is named by its line and its id, since X reuses window ids once a program has ended.
wait_balloon() {
    wait_until "$E2E_PATIENCE" balloon_shown_after "$1" || fail "no balloon appeared"
    balloon_after "$1"
}
balloon_id() { field id "$1"; }

unmapped() { # unmapped WINDOW: a balloon or menu as wait_balloon prints it is unmapped or gone
    awk -v at="$(field line "$1")" -v id="$(field id "$1")" "$AWK_FIELD"'
        NR > at && (field("event") == "unmap" || field("event") == "destroy") && field("id") == id {
            found = 1; exit
        }
        END { exit !found }' "$E2E_TMP/events.log"
}
# balloon_gone BALLOON: Qt has let go of the balloon, which it does by destroying its window. An
# unmap is no end: when the tray moves the icon, Qt hides the balloon and maps it again beside it.
balloon_gone() {
    awk -v at="$(field line "$1")" -v id="$(field id "$1")" "$AWK_FIELD"'
        NR > at && field("event") == "destroy" && field("id") == id { found = 1; exit }
        END { exit !found }' "$E2E_TMP/events.log"
}

# balloon_lifetime BALLOON: seconds from its map to its last unmap, as the X server reported them.
balloon_lifetime() {
    awk -v at="$(field line "$1")" -v id="$(field id "$1")" "$AWK_FIELD"'
        NR == at { mapped = field("time") }
        NR > at && field("id") == id && field("event") == "unmap" { unmapped = field("time") }
        NR > at && field("id") == id && field("event") == "destroy" {
            printf "%.2f", (unmapped ? unmapped : field("time")) - mapped; exit
        }' "$E2E_TMP/events.log"
}

# The tray icon takes a press as a click on the balloon (opening the reading dialog) for as long as
# Qt holds the balloon, so the tests wait for the balloon to go before they touch the icon.
wait_balloon_gone() {
    wait_until "$E2E_PATIENCE" balloon_gone "$1" || fail "balloon $(balloon_id "$1") did not go away"
}

# menu_after MARK: the first menu of the program mapped after MARK. Qt 5 types a menu as a popup
# menu; Qt 6 leaves the type of its menus' override-redirect windows normal.
menu_after() {
    awk -v mark="$1" -v pid="$APP_PID" "$AWK_FIELD"'
        NR > mark && field("event") == "map" && field("pid") == pid &&
        (field("type") ~ /menu/ || (field("override") == "1" && field("type") == "normal")) {
            print "line=" NR, $0; exit
        }' "$E2E_TMP/events.log"
}
menu_shown_after() { [[ -n $(menu_after "$1") ]]; }

# tray_menu ENTRY: opens the tray icon's menu with a right click and picks its ENTRY-th entry
# (1 "Today verse...", 2 "About...", 3 "Settings...", 4 "Quit") with the keyboard.
tray_menu() {
    local entry=$1 icon mark
    icon=$(tray_icon)
    [[ -n $icon ]] || fail "no tray icon to open the menu of"
    mark=$(events_mark)
    click "$icon" 3
    wait_until "$E2E_PATIENCE" menu_shown_after "$mark" || fail "the tray menu did not open"
    local i menu
    menu=$(menu_after "$mark")
    for ((i = 0; i < entry; i++)); do xdotool key Down; done
    xdotool key Return
    # While the menu is up it holds the pointer, and a press that reaches the server before the
    # grab is released lands on the closed menu and is lost: let the grab go first.
    wait_until "$E2E_PATIENCE" unmapped "$menu" || fail "the tray menu did not close"
    sleep 0.3
}

# ---- the program's files -------------------------------------------------------------------

# The day as the program writes it in data.dat.
today_stamp() {
    if [[ -n ${E2E_DATE:-} ]]; then date -d "$E2E_DATE" +%y.%m.%d; else date +%y.%m.%d; fi
}

# The first entry of data.dat, "b,c,v,yy.MM.dd", whatever bytes follow it.
first_entry() {
    local start
    start=$(head -c 64 "$DATA_FILE" | tr -d '\0')
    printf '%s\n' "${start%%;*}"
}

settings_value() { # settings_value KEY: a value of the [Quillmere] group
    # Through the environment: awk -v would take the backslash in "mainwindow\key" as an escape.
    KEY=$1 awk -F= '$1 == ENVIRON["KEY"] { sub(/^[^=]*=/, ""); print; exit }' "$SETTINGS_FILE"
}

# ---- common steps --------------------------------------------------------------------------

# app_start_ready [COMMAND-PREFIX...]: starts the program and waits for its docked icon and its
# first balloon. Sets BALLOON (as wait_balloon prints it) and BALLOON_ID (its window).
app_start_ready() {
    local mark
    mark=$(events_mark)
    app_start "$@"
    wait_until "$E2E_PATIENCE" tray_icon_docked || fail "the tray icon was not docked"
    BALLOON=$(wait_balloon "$mark")
    BALLOON_ID=$(balloon_id "$BALLOON")
}

# app_start_reader [COMMAND-PREFIX...]: starts the program as app_start_ready does and clicks its
# first balloon, which opens the day's reading dialog; sets READER to that dialog.
app_start_reader() {
    app_start_ready "$@"
    click "$BALLOON_ID" 1
    wait_until "$E2E_PATIENCE" count_is readers 1 || fail "no reading dialog after a click on the balloon"
    READER=$(readers)
}

# session_open SECONDS [up]: the session, with the balloon's display time seeded to SECONDS; with
# "up", the program is also started and its first balloon has gone.
session_open() {
    session_start
    settings_seed "mainwindow\\displyTime=$1"
    if [[ ${2:-} == up ]]; then
        app_start_ready
        wait_balloon_gone "$BALLOON"
    fi
}

# sleep_until_after START SECONDS: sleeps until SECONDS have passed since START, a value that
# $SECONDS had.
sleep_until_after() {
    local left=$(($1 + $2 - SECONDS))
    if ((left > 0)); then sleep "$left"; fi
}

# keeps_running SECONDS: the program is still there after SECONDS.
keeps_running() {
    local deadline=$((SECONDS + $1))
    while ((SECONDS < deadline)); do
        app_running || fail "the program ended by itself"
        sleep 0.2
    done
}

# quit_by_signal [SIGNAL]: ends the program with a signal and checks the orderly exit code 0.
quit_by_signal() {
    kill -"${1:-TERM}" "$APP_PID"
    app_wait_exit
    ((APP_STATUS == 0)) || fail "exit code $APP_STATUS after SIG${1:-TERM}, expected 0"
}

# A well-formed first entry of data.dat for the program's today.
expect_todays_entry() {
    [[ -f $DATA_FILE ]] || fail "no data.dat was written"
    local entry
    entry=$(first_entry)
    [[ $entry =~ ^[0-9]+,[0-9]+,[0-9]+,$(today_stamp)$ ]] ||
        fail "data.dat starts with '$entry', not today's entry"
}
