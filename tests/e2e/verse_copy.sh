#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Ctrl+C in the reading dialog puts the shown verse with its reference on the X clipboard, as
# plain text and as HTML; Alt+Right steps on first, as the arrow button does. The clipboard is
# read with xclip while the program still owns it; the verse expected is looked up in the
# embedded text at the day's position, which data.dat holds once the program has quit.
set -euo pipefail
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
TEXT_FILE=$(cd "$(dirname "$0")/../.." && pwd)/resources/ASV.xml
session_start
settings_seed 'mainwindow\displyTime=60'

# clipboard TARGET: the clipboard's content in that form; fails when the program offers none.
clipboard() { xclip -o -selection clipboard -t "$1" 2>/dev/null; }
clipboard_holds() { [[ $(clipboard UTF8_STRING) == "$1" ]]; }

# citation_at B C V [STEPS]: "text (Book c:v ASV)" for the verse STEPS verses after the one at
# these positions, in reading order and round the end of the text.
citation_at() {
    awk -v b="$1" -v c="$2" -v v="$3" -v steps="${4:-0}" '
        # The value of the tag NAME="..." on this line.
        function attribute(name) {
            if (!match($0, " " name "=\"[^\"]*\"")) return ""
            return substr($0, RSTART + length(name) + 3, RLENGTH - length(name) - 4)
        }
        /<BOOK /    { bi++; ci = 0; name = attribute("NAME") }
        /<CHAPTER / { ci++; vi = 0; chapter = attribute("NUMBER") }
        /<VERSE /   { vi++; n++; line[n] = attribute("TEXT") " (" name " " chapter ":" attribute("NUMBER") " ASV)"
                      if (bi - 1 == b && ci - 1 == c && vi - 1 == v) at = n }
        END { if (!at) exit 1; print line[(at - 1 + steps) % n + 1] }
    ' "$TEXT_FILE"
}

note "the reading dialog of the day, active"
E2E_DATE='2024-03-15 10:00:00'
app_start_reader
reader=$READER
wait_balloon_gone "$BALLOON"
activate_window "$reader" "the reading dialog"

note "Ctrl+C copies the day's verse"
xdotool key ctrl+c
wait_until "$E2E_PATIENCE" eval 'clipboard UTF8_STRING >/dev/null' || fail "nothing on the clipboard after Ctrl+C"
targets=$(clipboard TARGETS) || fail "the clipboard lists no targets"
for target in UTF8_STRING text/plain text/html; do
    grep -qx "$target" <<<"$targets" || fail "the clipboard offers no $target: $targets"
done
day_plain=$(clipboard UTF8_STRING)
day_text_plain=$(clipboard text/plain)
day_html=$(clipboard text/html)

note "Alt+Right steps on, and Ctrl+C copies the verse then shown"
xdotool key alt+Right
xdotool key ctrl+c
wait_until "$E2E_PATIENCE" eval '! clipboard_holds "$day_plain"' || fail "Alt+Right and Ctrl+C left the clipboard as it was"
next_plain=$(clipboard UTF8_STRING)
next_html=$(clipboard text/html)
quit_by_signal TERM

note "the clipboard held the verses at the day's place"
expect_todays_entry
IFS=, read -r book chapter verse _ <<<"$(first_entry)"
expected=$(citation_at "$book" "$chapter" "$verse") || fail "no verse at $book,$chapter,$verse"
expected_next=$(citation_at "$book" "$chapter" "$verse" 1)
[[ $day_plain == "$expected" ]] || fail "UTF8_STRING held '$day_plain', expected '$expected'"
[[ $day_text_plain == "$expected" ]] || fail "text/plain held '$day_text_plain', expected '$expected'"
[[ $next_plain == "$expected_next" ]] || fail "after Alt+Right the clipboard held '$next_plain', expected '$expected_next'"
for pair in "$day_html|$expected" "$next_html|$expected_next"; do
    html=${pair%%|*}
    want=${pair#*|}
    [[ $html == "<meta charset=\"utf-8\"><p>$want</p>" ]] ||
        fail "text/html held '$html', expected the paragraph '$want'"
done
