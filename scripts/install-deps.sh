#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building ("run", with the Qt given, 5 or 6, else the release's
# own: scripts/default-qt.sh), building for Windows ("windows") or testing ("test", both Qts)
# needs. Packages that are already present are not fetched again, so running this twice is cheap
# and harmless.
set -euo pipefail

build_packages=(
    g++ make cmake pkg-config libxcb1-dev
    # cpack -G DEB: dpkg-shlibdeps gives the package its dependencies.
    dpkg-dev file
    fonts-crosextra-carlito fonts-dejavu-core
)
# A build needs its own Qt's development packages only.
qt5_packages=(qtbase5-dev qtbase5-dev-tools libqt5x11extras5-dev)
qt6_packages=(qt6-base-dev qt6-base-dev-tools)
# Qt for Windows is built from Debian's source of the host's Qt 5 (scripts/build-qt-windows.sh),
# then the program, its installer, and the checks under wine in a virtual desktop on Xvfb
# (tesseract reads the version the About window shows).
windows_packages=(
    g++ make cmake perl python3 dpkg-dev xz-utils qtbase5-dev qtbase5-dev-tools
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    nsis wine wine64 xvfb xauth xdotool tesseract-ocr
)
test_packages=(
    "${build_packages[@]}" "${qt5_packages[@]}" "${qt6_packages[@]}"
    "${windows_packages[@]}"
    xvfb openbox trayer xdotool wmctrl xclip faketime x11-utils x11-xserver-utils xauth libx11-dev
    # xsm: a real X11 session manager, for the logout test.
    x11-session-utils
    # An X server whose monitors can be switched off, for the test of a screen that goes away.
    xserver-xorg-core xserver-xorg-video-dummy
    libglib2.0-bin systemd desktop-file-utils appstream
    # Not dbus-x11: its autolaunch would hand the tests that run without a bus one of its own.
    dbus dbus-daemon dbus-bin at-spi2-core gsettings-desktop-schemas python3-gi gir1.2-atspi-2.0
    xfconf xfce4-panel dunst xfce4-notifyd libnotify-bin weston qtwayland5 qt6-wayland
    clang libclang-rt-dev valgrind gdb
    # The package's checks: lintian, and the manual page rendered with its warnings.
    lintian groff-base man-db
    libgl1-mesa-dri
    shellcheck clang-format
    # The desktops the end-to-end tests run the program on (tests/e2e/desktop.sh); wlpointer is a
    # Wayland client.
    sway waybar mako-notifier libwayland-dev
    gnome-shell gnome-shell-extension-appindicator gjs
    plasma-workspace plasma-desktop kwin-x11 kactivitymanagerd plasma-integration
    lxqt-panel lxqt-notificationd lxqt-qtplugin
)
# What Debian 12 and 13 name differently: KDE Frameworks 5 and 6, and LXQt's theme for Qt 5 beside
# its Qt 6 one.
case $(. /etc/os-release && echo "${VERSION_ID:-}") in
    12) test_packages+=(kded5 libkf5globalaccel-bin) ;;
    *) test_packages+=(kded6 kglobalacceld lxqt-qt5plugin) ;;
esac

case "${1:-}" in
    run)
        packages=("${build_packages[@]}")
        qt=${2:-$("$(dirname "$0")/default-qt.sh")}
        case $qt in
            5) packages+=("${qt5_packages[@]}") ;;
            6) packages+=("${qt6_packages[@]}") ;;
            # No release's own: the build takes Qt 6 where it is installed, else Qt 5.
            '') packages+=("${qt5_packages[@]}" "${qt6_packages[@]}") ;;
            *) echo "$0: Qt is 5 or 6, not '$qt'" >&2; exit 2 ;;
        esac
        ;;
    windows) packages=("${windows_packages[@]}") ;;
    test) packages=("${test_packages[@]}") ;;
    *) echo "usage: $0 run [5|6] | windows | test" >&2; exit 2 ;;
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
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}"
