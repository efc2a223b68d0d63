#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Bad input to the whole program: whatever the case, it starts, docks its icon, shows the balloon
# of the day, keeps running and ends in order on SIGTERM, and loses nothing it was given.
#
#     bad_input.sh CASE
set -euo pipefail
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
session_start
case=${1:?which case}

# Bytes from a fixed seed, so that a failure can be repeated; separators are made common so that
# the log reader meets many broken entries, not one long one.
seeded_bytes() { # seeded_bytes COUNT SEED
    LC_ALL=C awk -v n="$1" -v seed="$2" 'BEGIN {
        srand(seed)
        for (i = 0; i < n; i++) {
            r = rand()
            if (r < 0.15) printf ";"
            else if (r < 0.30) printf ","
            else if (r < 0.50) printf "%d", int(rand() * 10)
            else if (r < 0.55) printf "."
            else printf "%c", 1 + int(rand() * 255)
        }
    }'
}

start_and_run() {
    app_start_ready "$@"
    keeps_running 2
}

case $case in
random-data)
    seeded_bytes 20000 7 >"$DATA_FILE"
    start_and_run
    quit_by_signal TERM
    expect_todays_entry
    ;;
large-data)
    # 10 MB of well-formed entries for other days, all of which the start-up must get past.
    printf '1,2,3,20.01.01;' >"$DATA_FILE"
    while (($(stat -c %s "$DATA_FILE") < 10 * 1024 * 1024)); do
        cat "$DATA_FILE" "$DATA_FILE" >"$DATA_FILE.twice"
        mv "$DATA_FILE.twice" "$DATA_FILE"
    done
    truncate -s $((10 * 1024 * 1024)) "$DATA_FILE"
    start_and_run
    quit_by_signal TERM
    expect_todays_entry
    ;;
data-directory)
    mkdir "$DATA_FILE"
    touch "$DATA_FILE/kept"
    start_and_run
    quit_by_signal TERM
    [[ -d $DATA_FILE && -f $DATA_FILE/kept ]] || fail "the data.dat directory was changed"
    ;;
garbage-settings)
    mkdir -p "$(dirname "$SETTINGS_FILE")"
    seeded_bytes 8000 11 >"$SETTINGS_FILE"
    printf '\n[Quillmere]\nmainwindow\\geometry=@ByteArray(\\0\\xff garbage)\n[\n=\n' >>"$SETTINGS_FILE"
    start_and_run
    quit_by_signal TERM
    expect_todays_entry
    ;;
display-time-nan | display-time-minus-5 | display-time-1e308)
    value=${case#display-time-}
    value=${value/minus-/-}
    settings_seed "mainwindow\\displyTime=$value"
    start_and_run
    quit_by_signal TERM
    saved=$(settings_value 'mainwindow\displyTime')
    awk -v t="$saved" 'BEGIN { exit !(t ~ /^[0-9.eE+]+$/ && t + 0 >= 0.5 && t + 0 <= 100000) }' ||
        fail "display time $value was saved as '$saved', not a number from 0.5 to 100000"
    ;;
dangling-autostart)
    target=$E2E_TMP/nowhere/Quillmere.desktop
    mkdir -p "$(dirname "$AUTOSTART_FILE")"
    ln -s "$target" "$AUTOSTART_FILE"
    start_and_run
    quit_by_signal TERM
    [[ -L $AUTOSTART_FILE && $(readlink "$AUTOSTART_FILE") == "$target" && ! -e $target ]] ||
        fail "start-up changed the dangling autostart entry"
    ;;
no-runtime-dir)
    unset XDG_RUNTIME_DIR
    start_and_run
    [[ -f $XDG_CACHE_HOME/Quillmere/Quillmere.lock ]] || fail "no lock in the user's cache folder"
    # (Qt itself makes a runtime folder there when none is set.)
    [[ -z $(find "$TMPDIR" -maxdepth 1 -iname '*quillmere*') ]] ||
        fail "a lock in the shared temporary folder: $(ls -A "$TMPDIR")"
    first=$APP_PID
    app_start
    app_wait_exit
    ((APP_STATUS == 4)) || fail "without XDG_RUNTIME_DIR a second copy ended with $APP_STATUS, not 4"
    APP_PID=$first
    quit_by_signal TERM
    expect_todays_entry
    ;;
unwritable-workdir | unwritable-workdir-readonly-data)
    # A working folder the user may not write, which refuses the temporary file of the atomic
    # write: a data.dat the user may write is written in place, a read-only one is left alone.
    old='1,2,3,20.01.01;4,5,6,20.01.02;'
    printf '%s' "$old" >"$DATA_FILE"
    cp -p "$DATA_FILE" "$E2E_TMP/data.dat.before"
    prefix=()
    if ((EUID == 0)); then
        # Root writes anywhere; run the program as a throwaway user instead.
        uid=61234
        chown -R "$uid:$uid" "$HOME" "$XDG_RUNTIME_DIR" "$TMPDIR" "$WORK"
        prefix=(setpriv --reuid="$uid" --regid="$uid" --clear-groups)
        # That user may not reach the suppressions file inside root's checkout.
        if [[ ${LSAN_OPTIONS:-} =~ suppressions=([^:]*) ]]; then
            cp "${BASH_REMATCH[1]}" "$TMPDIR/lsan.supp"
            chmod 0644 "$TMPDIR/lsan.supp"
            export LSAN_OPTIONS=${LSAN_OPTIONS/"${BASH_REMATCH[0]}"/suppressions=$TMPDIR/lsan.supp}
        fi
    fi
    [[ $case == *-readonly-data ]] && chmod 0444 "$DATA_FILE"
    chmod 0555 "$WORK"
    # The folder itself and each entry in it: mode, links, owner, size and time to the nanosecond;
    # data.dat's size and time are left out where it may be rewritten in place.
    listing() {
        find "$WORK" -maxdepth 1 -printf 'path=%p\tmode=%M\tlinks=%n\tuser=%u\tgroup=%g\tsize=%s\ttime=%T+\n' |
            sort | if [[ $case == unwritable-workdir ]]; then
                awk -F'\t' -v data="$DATA_FILE" "$AWK_FIELD"'
                    field("path") == data {
                        kept = ""
                        for (i = 1; i <= NF; i++) if ($i !~ /^(size|time)=/) kept = kept (kept == "" ? "" : "\t") $i
                        $0 = kept
                    }
                    { print }'
            else
                cat
            fi
    }
    before=$(listing)
    start_and_run "${prefix[@]}"
    quit_by_signal TERM
    if [[ $case == unwritable-workdir ]]; then
        expect_todays_entry
        [[ $(cat "$DATA_FILE") == "$(first_entry);$old" ]] ||
            fail "data.dat holds '$(cat "$DATA_FILE")', not today's entry before the old ones"
    else
        cmp "$DATA_FILE" "$E2E_TMP/data.dat.before" || fail "the read-only data.dat changed"
    fi
    [[ $(listing) == "$before" ]] ||
        fail "the unwritable folder changed: $(ls -la "$WORK")"
    ;;
*)
    fail "unknown case $case"
    ;;
esac
