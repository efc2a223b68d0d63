#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# At start: the tray icon is docked, the balloon of the day shows, no window is shown and no GL
# driver is loaded. On a first start, with no settings, the balloon stays for the form's 10 s, not
# half a second.
set -euo pipefail
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
session_start

app_start_ready

windows=$(windows_of)
visible=$(awk -v icon="$(tray_icon)" -v balloon="$BALLOON_ID" "$AWK_FIELD"'
    field("id") != icon && field("id") != balloon' <<<"$windows")
[[ -z $visible ]] || fail "windows besides the icon and the balloon are visible:"$'\n'"$visible"
settings_hidden || fail "the settings window is shown at start"

# The program draws nothing with OpenGL: showing the balloon must not have loaded a GL driver.
gl=$(awk '$6 ~ /\/dri\/|libGLX_mesa|libEGL_mesa|libglapi/ { print $6 }' "/proc/$APP_PID/maps" | sort -u)
[[ -z $gl ]] || fail "the GL stack is loaded:"$'\n'"$gl"

# Timed by the X server's events, not by this script, which a loaded machine may hold up.
wait_balloon_gone "$BALLOON"
shown_for=$(balloon_lifetime "$BALLOON")
awk -v t="$shown_for" 'BEGIN { exit !(t >= 5 && t <= 60) }' ||
    fail "the first balloon showed for $shown_for s, not the form's 10 s"
keeps_running 1
tray_icon_docked || fail "the tray icon went away"
