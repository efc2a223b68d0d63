# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the Windows tests: the cross tools, a throw-away wine prefix and home folder, and
# bounded runs of Windows programs. Everything is removed again when the test ends.
set -euo pipefail

for tool in x86_64-w64-mingw32-g++ x86_64-w64-mingw32-windres wine wineserver timeout; do
    if ! command -v "$tool" >/dev/null; then
        echo "missing $tool: install g++-mingw-w64-x86-64, binutils-mingw-w64-x86-64 and wine" >&2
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

finish_windows_session() {
    timeout 30 wineserver -k >/dev/null 2>&1 || true
    timeout 30 wineserver -w >/dev/null 2>&1 || true
    rm -rf "$scratch"
}
trap finish_windows_session EXIT

# The first start of a fresh prefix sets it up, which takes a while.
wine_timeout=180

cross_compile() {
    x86_64-w64-mingw32-g++ -std=c++17 -Wall -Wextra -Werror -static "$@"
}

compile_resources() {
    x86_64-w64-mingw32-windres -O coff "$1" -o "$2"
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
