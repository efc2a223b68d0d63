#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# At 200 % (a 192 dpi screen with Xft.dpi 192, as GNOME and Xfce set it) every window is twice
# its size at 96 dpi and shows the same thing at twice the scale: texts, icons and the verse box
# scale evenly, and nothing is clipped. The verse box holds the widest number of the text, 176.
#
# On a screen of 1024x768 at 200 %, smaller than the reading dialog's own size, every window still
# comes up wholly on the screen.
#
# The script runs itself once per resolution, each run in a session of its own, and compares what
# the runs saw; then once more on the small screen.
set -euo pipefail
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"

# Cells a side; the reading dialog's are fine enough (16 x 7 px at 96 dpi) to show one clipped digit.
declare -A GRID=([reader]=32 [about]=16 [settings]=16)
TOLERANCE=16   # the most one cell's mean brightness may differ out of 255: edges of glyphs drawn
               # at two sizes never match exactly; a clipped digit or an unscaled text differs more

if [[ ${1:-} == measure ]]; then
    session_start
    settings_seed 'mainwindow\displyTime=1'
    echo "18,118,175,$(today_stamp);" >"$DATA_FILE"   # Psalm 119:176

    # report WINDOW NAME: "window=NAME size=WxH", then the window's cells of brightness, each
    # "window=NAME row=R column=C mean=M".
    report() {
        local line
        line=$(window_line "$1")
        echo "window=$2 size=$(field geom "$line" | cut -d+ -f1)"
        "$XPROBE" cells "$1" "${GRID[$2]}" | sed "s/^/window=$2 /"
    }
    # shown WINDOW: moves it to the corner, away from the pointer, and waits for its drawing to settle.
    shown() {
        xdotool windowmove "$1" 0 0
        pointer_to 1270 790
        settled_hash "$1" >/dev/null
    }

    app_start_ready
    wait_balloon_gone "$BALLOON"

    # dialog_shown MENU-ENTRY LISTER NAME WHAT: opens the dialog from the tray menu, reports it
    # under NAME and closes it.
    dialog_shown() {
        tray_menu "$1"
        wait_until "$E2E_PATIENCE" count_is "$2" 1 || fail "no $4"
        local dialog
        dialog=$("$2")
        shown "$dialog"
        report "$dialog" "$3"
        wmctrl -i -c "$dialog"
    }
    dialog_shown 1 readers reader "reading dialog"
    dialog_shown 2 abouts about "About dialog"

    tray_menu 3
    wait_until "$E2E_PATIENCE" settings_shown || fail "no settings window"
    shown "$(settings_window)"
    report "$(settings_window)" settings
    exit 0
fi

if [[ ${1:-} == small ]]; then
    session_open 1 up
    IFS=x read -r width height _ <<<"$E2E_SCREEN"
    # opened_whole MENU-ENTRY LISTER NAME: opens the window from the tray menu and waits for it to
    # lie wholly on the screen.
    opened_whole() {
        tray_menu "$1"
        wait_until "$E2E_PATIENCE" count_is "$2" 1 || fail "no $3"
        local window
        window=$("$2" | head -n 1)
        wait_until "$E2E_PATIENCE" wholly_within "$window" "$width" "$height" ||
            fail "the $3 is not wholly on the screen of ${width}x$height: $(window_line "$window")"
        [[ $3 == "settings window" ]] || wmctrl -i -c "$window"
    }
    opened_whole 1 readers "reading dialog"
    opened_whole 2 abouts "About dialog"
    opened_whole 3 settings_window "settings window"
    exit 0
fi

results=$(mktemp -d "${TMPDIR:-/tmp}/quillmere-dpi.XXXXXX")
trap 'rm -rf "$results"' EXIT
for dpi in 96 192; do
    E2E_DPI=$dpi bash "$0" measure >"$results/$dpi" || { echo "FAIL: the run at $dpi dpi failed" >&2; exit 1; }
done

# size_in WINDOW RESULTS: the window's size, WxH, in one run's results.
size_in() { awk -v w="$1" "$AWK_FIELD"'field("window") == w && field("size") != "" { print field("size") }' "$2"; }

status=0
for window in reader about settings; do
    at96=$(size_in "$window" "$results/96")
    at192=$(size_in "$window" "$results/192")
    echo "-- $window: $at96 at 96 dpi, $at192 at 192 dpi" >&2
    IFS=x read -r w1 h1 <<<"$at96"
    IFS=x read -r w2 h2 <<<"$at192"
    if ((w2 != 2 * w1 || h2 != 2 * h1)); then
        echo "FAIL: the $window window at 200 % is $at192, not twice $at96" >&2
        status=1
        continue
    fi
    # The cells that differ most, as "row,column:difference"; a cell one run lacks counts as bad.
    worst=$(awk -v w="$window" -v n="${GRID[$window]}" -v tol="$TOLERANCE" "$AWK_FIELD"'
        field("window") != w || field("mean") == "" { next }
        { cell = field("row") "," field("column") }
        FILENAME == ARGV[1] { at96[cell] = field("mean"); cells96++; next }
        !(cell in at96) { bad = bad " " cell ":missing"; next }
        {
            d = field("mean") - at96[cell]; if (d < 0) d = -d
            if (d > max) max = d
            if (d > tol) bad = bad " " cell ":" d
            cells192++
        }
        END {
            if (cells96 != n * n || cells192 != n * n) bad = bad " count:" cells96 "/" cells192
            printf "%d%s\n", max, bad
        }' "$results/96" "$results/192")
    echo "-- $window: largest difference of a cell $worst" >&2
    [[ $worst != *" "* ]] || { echo "FAIL: the $window window at 200 % differs from 96 dpi in cells:${worst#* }" >&2; status=1; }
done
E2E_DPI=192 E2E_SCREEN=1024x768x24 bash "$0" small || { echo "FAIL: the run on a small screen failed" >&2; status=1; }
exit "$status"
