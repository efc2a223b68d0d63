#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building ("run"), building for Windows ("windows") or testing
# ("test") needs. Packages that are already present are not fetched again, so running this twice is
# cheap and harmless.
set -euo pipefail

build_packages=(
    g++ make cmake pkg-config
    qtbase5-dev qtbase5-dev-tools libxcb1-dev
    fonts-crosextra-carlito fonts-dejavu-core
)
# Qt for Windows is built from Debian's source of the host's Qt 5 (scripts/build-qt-windows.sh),
# then the program, its installer, and the checks under wine in a virtual desktop on Xvfb.
windows_packages=(
    g++ make cmake perl python3 dpkg-dev xz-utils qtbase5-dev
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    nsis wine wine64 xvfb xauth
)
test_packages=(
    "${build_packages[@]}"
    "${windows_packages[@]}"
    xvfb openbox trayer xdotool wmctrl xclip faketime x11-utils x11-xserver-utils xauth libx11-dev
    libglib2.0-bin systemd desktop-file-utils appstream
    # Not dbus-x11: its autolaunch would hand the tests that run without a bus one of its own.
    dbus dbus-daemon dbus-bin at-spi2-core gsettings-desktop-schemas python3-gi gir1.2-atspi-2.0
    xfconf xfce4-panel dunst xfce4-notifyd libnotify-bin weston qtwayland5
    clang libclang-rt-14-dev valgrind gdb
    dpkg-dev file
    libgl1-mesa-dri
    shellcheck clang-format
)

case "${1:-}" in
    run) packages=("${build_packages[@]}") ;;
    windows) packages=("${windows_packages[@]}") ;;
    test) packages=("${test_packages[@]}") ;;
    *) echo "usage: $0 run|windows|test" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
