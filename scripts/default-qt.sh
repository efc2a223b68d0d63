#!/bin/sh
# SPDX-License-Identifier: MIT
# Prints the Qt major version that the release's own desktop programs use, which a build takes
# when none is chosen: 5 on Debian 12, whose Plasma and LXQt themes are Qt 5 only, and 6 on
# Debian 13 and later, whose Plasma is Qt 6 only. Prints nothing on another system or a release
# without a number (testing, unstable), where a build takes Qt 6 if it is installed, else Qt 5.
#   default-qt.sh [OS-RELEASE-FILE]   (default: /etc/os-release)
set -eu
os_release=${1:-/etc/os-release}
[ -r "$os_release" ] || exit 0
# shellcheck source=/dev/null
release=$(. "$os_release" && echo "${ID:-}:${VERSION_ID:-}")
id=${release%%:*}
version=${release#*:}
[ "$id" = debian ] || exit 0
case $version in
'' | *[!0-9]*) exit 0 ;;
esac
if [ "$version" -ge 13 ]; then
    echo 6
elif [ "$version" -eq 12 ]; then
    echo 5
fi
