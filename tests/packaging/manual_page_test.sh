#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual page renders without a warning, has the sections a user looks for, and agrees with
# the README on the files, the exit status and the trace command.
#   manual_page_test.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
readme=$1/README.md
page=$2/packaging/quillmere.1
version=$3
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
[ -z "$warnings" ] && echo "ok: groff -ww" || fail "groff -man -ww: $warnings"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] && echo "ok: man --warnings" || fail "man --warnings: $warnings"
# Rendered without hyphenation or adjustment, so that a name is never split across lines.
text=$(printf '.nh\n.ad l\n' | cat - "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -rLL=200n 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g; s/.\x08//g')

for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS' SIGNALS ENVIRONMENT FILES; do
    grep -qx "$section" <<<"$text" || fail "no section $section"
done
grep -q "Quillmere $version" <<<"$text" || fail "the page does not name version $version"

# What both the README and the page must say, word for word (a tilde as written, not expanded).
# shellcheck disable=SC2088
shared=(
    data.dat
    '~/.config/Brackenfold/Quillmere.conf'
    '$XDG_RUNTIME_DIR/Quillmere.lock'
    '~/.cache/Quillmere/Quillmere.lock'
    '~/.config/autostart/Quillmere.desktop'
    XDG_CONFIG_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR
    SIGTERM SIGINT SIGHUP
    'QT_LOGGING_RULES="quillmere.*=true" quillmere'
)
for phrase in "${shared[@]}"; do
    grep -qF -- "$phrase" <<<"$text" || fail "the page does not name $phrase"
    grep -qF -- "$phrase" "$readme" || fail "the README does not name $phrase"
done
# The exit status of a second copy.
grep -Eq '^ +4 +Another copy' <<<"$text" || fail "the page lists no exit status 4"
grep -q 'exit code 4' "$readme" || fail "the README names no exit code 4"

[ "$failures" -eq 0 ] && echo "ok: the manual page"
[ "$failures" -eq 0 ]
