#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A screen reader's view of the reading dialog, read over AT-SPI on a private session bus: the
# arrows are named and explained, the boxes are labelled by their captions, and the verse text
# is named by its reference, also after a step with Alt+Right.
set -euo pipefail
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
TREE=$(dirname "$0")/accessible_tree.py
session_start
settings_seed 'mainwindow\displyTime=60'

note "a session bus with the accessibility bus on it"
session_bus_start
# The launcher reads its settings schema from the system's data folders, which the private ones hide.
XDG_DATA_DIRS=$SYSTEM_DATA_DIRS GSETTINGS_BACKEND=memory /usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_TMP/at-spi.log" 2>&1 &
session_pids+=($!)
wait_until "$E2E_PATIENCE" eval 'dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1' ||
    fail "the accessibility bus did not start: $(cat "$E2E_TMP/at-spi.log")"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

E2E_DATE='2024-03-15 10:00:00'
app_start_reader
reader=$READER

tree=$(/usr/bin/python3 "$TREE" "$APP_PID" "$E2E_PATIENCE") || fail "the dialog cannot be read over AT-SPI"
# has WHAT NAME=VALUE...: the tree has a widget with all these fields.
has() {
    local what=$1
    shift
    [[ -n $(lines_with "$@" <<<"$tree") ]] || fail "no $what in the accessible tree:"$'\n'"$tree"
}
role() { /usr/bin/python3 "$TREE" --role "$1"; }
push_button=$(role PUSH_BUTTON)
combo_box=$(role COMBO_BOX)
label=$(role LABEL)

note "the arrows and the boxes"
has "named back arrow" "role=$push_button" "name=Previous verse" "description=Previous verse" labels=
has "named forward arrow" "role=$push_button" "name=Next verse" "description=Next verse" labels=
for caption in Book Chapter Verse; do
    has "combo box labelled '$caption'" "role=$combo_box" "labels=$caption"
done

note "the verse text is named by its reference, also after a step"
verse_name() {
    awk -F'\t' -v label="$label" "$AWK_FIELD"'
        field("role") == label && field("name") ~ /^[1-3 A-Za-z]+ [0-9]+:[0-9]+$/ { print field("name"); exit }' <<<"$1"
}
first=$(verse_name "$tree")
[[ -n $first ]] || fail "no label named by a reference in the accessible tree:"$'\n'"$tree"
wait_balloon_gone "$BALLOON"
activate_window "$reader" "the reading dialog"
xdotool key alt+Right
stepped_name() {
    local now
    now=$(verse_name "$(/usr/bin/python3 "$TREE" "$APP_PID" 1)")
    [[ -n $now && $now != "$first" ]]
}
wait_until "$E2E_PATIENCE" stepped_name || fail "the verse text is still named '$first' after Alt+Right"
quit_by_signal TERM
