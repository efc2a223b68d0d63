#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Quillmere and starts it. Needs a desktop session with a system tray.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" run
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" --target quillmere -j"$(nproc)"
exec "$root/build/app/quillmere"
