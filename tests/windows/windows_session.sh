# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2034
# (A library: the scripts that source it read its variables.)
# Sourced by the Windows tests: a throw-away home folder and wine prefix, bounded runs of Windows
# console programs, and, for the program's own checks, a wine virtual desktop on a private Xvfb
# with helpers that start, drive and watch the program. Everything is stopped and removed again
# when the test ends.
set -euo pipefail

for tool in wine wineserver winepath timeout; do
    if ! command -v "$tool" >/dev/null; then
        echo "missing $tool: run scripts/install-deps.sh windows" >&2
        exit 1
    fi
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillmere-windows-XXXXXX")
export HOME=$scratch/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export WINEPREFIX=$scratch/prefix WINEARCH=win64 WINEDEBUG=-all
# No menu entries in the home folder, no offer to install Mono or Gecko.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME" "$scratch/work"
work=$scratch/work
session_pids=()
desktop_size=1024x768

# A fresh prefix is set up before anything runs in it: the first programs would otherwise race with
# the set-up, and paths given to them could name drives that do not exist yet.
timeout 300 wineboot -i >/dev/null 2>&1 || { echo "wineboot could not set up the prefix" >&2; exit 1; }

WAIT_POLL=0.1
# shellcheck source=tests/support/wait.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait.sh"
# shellcheck source=tests/support/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
# Seconds any one expected thing may take on a loaded machine.
PATIENCE=60
# The first start of a fresh prefix sets it up, which takes a while.
wine_timeout=180

finish_windows_session() {
    local status=$? pid
    set +e
    if ((status != 0)); then
        for log in "$work"/app.*.log; do
            [[ -s $log ]] && { echo "== $log" >&2; grep -a -v ':trace:' "$log" | tail -n 20 >&2; }
        done
        [[ -n ${DISPLAY:-} ]] && { echo "== windows" >&2; probe windows >&2; }
    fi
    timeout 30 wineserver -k >/dev/null 2>&1
    timeout 30 wineserver -w >/dev/null 2>&1
    for pid in "${session_pids[@]}"; do stop_pid "$pid"; done
    rm -rf "$scratch"
    exit "$status"
}
trap finish_windows_session EXIT
trap 'exit 130' INT TERM HUP

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

ok() {
    echo "ok: $*"
}

# Runs a Windows console program and prints what it wrote, with the line ends made Unix ones.
run_windows() {
    local output status=0
    output=$(timeout "$wine_timeout" wine "$@" 2>"$work/wine-stderr") || status=$?
    if [ "$status" -ne 0 ]; then
        echo "wine $* failed with status $status" >&2
        cat "$work/wine-stderr" >&2
        return 1
    fi
    printf '%s\n' "$output" | tr -d '\r'
}

windows_path() { winepath -w "$1" 2>/dev/null; }

# A registry value's data as `reg query` prints it, or nothing when the value is absent.
registry_value() { # registry_value KEY NAME
    run_windows reg query "$1" /v "$2" 2>/dev/null | awk -v name="$2" '
        $1 == name { sub(/^[ \t]*[^ \t]+[ \t]+[^ \t]+[ \t]+/, ""); print; found = 1 }
        END { exit !found }'
}
registry_has() { registry_value "$@" >/dev/null; }
registry_lacks() { ! registry_has "$@"; }

# desktop_start PROBE: an Xvfb on a free display and a fresh prefix whose programs share one wine
# virtual desktop of 1024x768 with its notification area; no window manager. A keeper program
# holds the desktop open for the whole test, so that the desktop's own process (which draws the
# tray and the balloons, and logs the balloons' texts in DESKTOP_LOG) stays one.
# PROBE is tests/windows' win_probe.exe, which reads the desktop for the helpers below.
desktop_start() {
    PROBE=$1
    for tool in Xvfb xdotool perl; do
        command -v "$tool" >/dev/null || fail "missing $tool: run scripts/install-deps.sh windows"
    done
    xvfb_start "$scratch" "${desktop_size}x24" "$PATIENCE"
    run_windows reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
    run_windows reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$desktop_size" /f >/dev/null
    # No taskbar: wine 10 shows no balloons while it is on. Without it, wine 8 shows its bar and
    # wine 10 a notification area window of its own, each while an icon is in it.
    run_windows reg add 'HKCU\Software\Wine\Explorer\Desktops\Default' /v EnableShell \
        /t REG_DWORD /d 0 /f >/dev/null
    # The desktop that wineboot's programs opened ends with them; the keeper opens the virtual one.
    timeout "$wine_timeout" wineserver -w || fail "the prefix's programs did not end"
    DESKTOP_LOG=$work/desktop.log
    WINEDEBUG=+tooltips wine "$PROBE" desktop >"$work/keeper.out" 2>"$DESKTOP_LOG" &
    session_pids+=($!)
    wait_until "$wine_timeout" grep -sq 'desktop open' "$work/keeper.out" || fail "no desktop"
    wait_until "$PATIENCE" tray_exists || fail "the desktop has no notification area"
}

probe() { run_windows "$PROBE" "$@"; }

field() { # field NAME LINE: the value of NAME=... in a probe line
    tr '\t' '\n' <<<"$2" | sed -n "s/^$1=//p"
}

# The visible top-level windows of the given title (and window class, a pattern), one probe line each.
windows_titled() { # windows_titled TITLE [CLASS-PATTERN]
    probe windows | awk -F'\t' -v title="title=$1" -v class="^class=${2:-}" \
        '$4 == title && $3 ~ class'
}
window_shown() { [[ -n $(windows_titled "$@") ]]; }
window_gone() { [[ -z $(windows_titled "$@") ]]; }

tray_exists() { [[ $(probe tray | head -n 1) == *class=Shell_TrayWnd* ]]; }

# A point on the first icon of the notification area. Wine 10 gives each icon a window of its own;
# wine 8 draws them from the right end of its bar, in squares as high as the bar. A balloon's tip
# is at the icon's centre and the balloon lies toward the middle of the screen, so the point is in
# the icon's quarter nearest the screen's edge, which a balloon never covers.
tray_icon_point() {
    local tray icon x y w h
    tray=$(probe tray)
    [[ $(head -n 1 <<<"$tray") == *class=Shell_TrayWnd* ]] || return 1
    icon=$(grep -m 1 'class=__wine_tray_icon' <<<"$tray" || true)
    if [[ -n $icon ]]; then
        x=$(field x "$icon") y=$(field y "$icon") w=$(field w "$icon") h=$(field h "$icon")
    else
        icon=$(head -n 1 <<<"$tray")
        y=$(field y "$icon") h=$(field h "$icon")
        x=$(($(field x "$icon") + $(field w "$icon") - h)) w=$h
    fi
    if ((2 * y + h < ${desktop_size#*x})); then
        echo "$((x + w / 2)) $((y + h / 4))"
    else
        echo "$((x + w / 2)) $((y + h * 3 / 4))"
    fi
}

click_at() { # click_at X Y [BUTTON]
    xdotool mousemove "$1" "$2" click "${3:-1}"
}

click_tray_icon() { # click_tray_icon [BUTTON]
    local point
    point=$(tray_icon_point) || fail "no notification area on the desktop"
    # shellcheck disable=SC2086
    click_at $point "${1:-1}"
}

# Rests the pointer on the tray icon, coming from the desktop's corner so that the tray sees it come.
hover_tray_icon() {
    local point
    point=$(tray_icon_point) || fail "no notification area on the desktop"
    # shellcheck disable=SC2086
    xdotool mousemove 0 0 mousemove $point
}

# Activates a window the way a user does, with a click on its title bar, and waits until it takes
# the keys; the keyboard then reaches the window's first control. The press starts wine's loop that
# moves the window, which ends at the release; the release waits until that loop runs, since a
# release that comes first is taken by the activation and leaves the loop to swallow the next key.
activate() { # activate PROBE-LINE
    local line=$1 window
    window=$(field window "$line")
    xdotool mousemove $(($(field x "$line") + $(field w "$line") / 3)) $(($(field y "$line") + 8)) \
        mousedown 1
    wait_until "$PATIENCE" window_moving "$window" || fail "a press on the title bar started no move"
    xdotool mouseup 1
    wait_until "$PATIENCE" window_active "$window" || fail "a click left the window inactive"
}
window_moving() { probe windows | grep -q "^window=$1	.*	moving=1	"; }
window_active() { probe windows | grep -q "^window=$1	.*	active=1\$"; }

keys() { xdotool key --delay 50 "$@"; }

run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
settings_key='HKCU\Software\Brackenfold\Quillmere\Quillmere\mainwindow'
settings_root='HKCU\Software\Brackenfold'
# The installer's entry in the user's list of installed programs.
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmere'
# A folder of the user's as Windows programs find it (%NAME%), as a path of the host.
windows_folder() { winepath -u "$(run_windows cmd /c echo "%$1%")"; }
# Qt's own window classes: the settings window is a tool window, the dialogs are not, menus are
# popups.
settings_class='Qt[0-9]*QWindowTool'
dialog_class='Qt[0-9]*QWindowIcon'
menu_class='Qt[0-9]*QWindowPopup'

# A right click on the tray icon, once its menu is on the screen.
tray_menu_open() {
    # Wine 10's notification area window takes the activation at a click. Made active first, so
    # that the click on the icon does not also deactivate the program while it opens its menu, which
    # a deactivation closes.
    local tray
    tray=$(probe tray)
    if grep -q 'class=__wine_tray_icon' <<<"$tray"; then
        window_active "$(field window "$(head -n 1 <<<"$tray")")" || activate "$(head -n 1 <<<"$tray")"
    fi
    click_tray_icon 3
    wait_until "$PATIENCE" window_shown Quillmere "$menu_class" || fail "no tray menu"
}

# The tray menu's four items, one above the other: Today verse..., About..., Settings..., Quit.
tray_menu() { # tray_menu ITEM-NUMBER: clicks that item in the middle of its quarter of the menu
    tray_menu_open
    local menu
    menu=$(windows_titled Quillmere "$menu_class")
    click_at $(($(field x "$menu") + $(field w "$menu") / 2)) \
        $(($(field y "$menu") + $(field h "$menu") * (2 * $1 - 1) / 8))
}

# Clicks "Run on startup", the first control of the settings window, from the keyboard.
toggle_run_on_startup() {
    activate "$(windows_titled Quillmere "$settings_class")"
    keys space
}
run_value_is() { [[ $(registry_value "$run_key" Quillmere) == "$1" ]]; }

# The program, started in its own working folder (where it keeps data.dat). APP_PID is wine's
# process, which ends with the program's exit code.
APP_COUNT=0
app_start() { # app_start FOLDER EXE [ARGUMENT...]
    APP_COUNT=$((APP_COUNT + 1))
    APP_LOG=$work/app.$APP_COUNT.log
    BALLOON_MARK=$(wc -l <"$DESKTOP_LOG")
    mkdir -p "$1"
    (cd "$1" && shift && exec wine "$@") >/dev/null 2>"$APP_LOG" &
    APP_PID=$!
}

# app_attach EXE-NAME: APP_PID follows the running program of that executable from now on, for a
# program whose starter does not wait for it (wine's start returns at once for a shortcut, even
# with /wait). The probe holds the program's process and ends with its exit code.
app_attach() {
    local held=$work/attach.$APP_COUNT.out
    session_pids+=("$APP_PID")
    wine "$PROBE" wait "$1" >"$held" 2>&1 &
    APP_PID=$!
    wait_until "$PATIENCE" attach_settled "$held" || fail "the probe found no $1 to hold"
    grep -q '^holding' "$held" || fail "the probe could not hold $1: $(tr -d '\r' <"$held")"
}
attach_settled() { grep -q '^holding' "$1" || process_ended "$APP_PID"; }

app_wait_exit() { # app_wait_exit: waits for the program; APP_STATUS is its exit code
    wait_until "$PATIENCE" process_ended "$APP_PID" || fail "the program did not end"
    APP_STATUS=0
    wait "$APP_PID" || APP_STATUS=$?
}

# The last balloon's title and text since the program's start, as the desktop's tooltip control
# was given them: wine's log quotes them as L"..." with C escapes, which are undone here. Wine cuts
# strings of about 290 logged characters short; such a string is not taken as the balloon's.
balloons_since_start() { tail -n +$((BALLOON_MARK + 1)) "$DESKTOP_LOG" | grep -a 'TOOLTIPS_'; }
wine_log_string() {
    perl -CS -ne 'chomp; exit 1 unless /^L"((?:[^"\\]|\\.)*)"$/; $_ = $1;
        my %control = (n => "\n", r => "\r", t => "\t");
        s{\\(?:([0-9a-f]{4})|(.))}{defined $1 ? chr hex $1 : $control{$2} // $2}ge; print'
}
balloon_title() {
    balloons_since_start | grep -a -o 'TOOLTIPS_SetTitleT hwnd = [0-9A-F]*, title = L".*", icon' |
        tail -n 1 | sed 's/^[^,]*, title = //; s/, icon$//' | wine_log_string
}
balloon_text() {
    local window
    window=$(balloons_since_start | grep -a -o 'TOOLTIPS_SetTitleT hwnd = [0-9A-F]*' | tail -n 1 |
        awk '{ print $4 }')
    [[ -n $window ]] || return 1
    balloons_since_start | awk -v tool="($window)" '
        index($0, "TOOLTIPS_AddToolT add tool " tool) { want = 1; next }
        want && /TOOLTIPS_AddToolT add text L"/ { text = $0; want = 0 }
        END { if (text == "") exit 1; print substr(text, index(text, "add text ") + 9) }' | wine_log_string
}
balloon_shown() { [[ -n $(balloon_title) ]]; }
# Whether the desktop has shown a tip of exactly TEXT (a plain one, without quotes or backslashes)
# since the program's start, as a pointer resting on a tray icon brings up.
tip_shown() { balloons_since_start | grep -aq "TOOLTIPS_Show Show tooltip [0-9]*, L\"$1\", size"; }
