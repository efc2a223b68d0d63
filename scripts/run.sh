#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Quillmere and starts it. Needs a desktop session with a system tray.
# The Qt is QUILLMERE_QT (5 or 6) where set, else the build folder's, else the release's own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
qt=${QUILLMERE_QT:-}
[ -n "$qt" ] || qt=$(sed -n 's/^QUILLMERE_QT:STRING=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
[ -n "$qt" ] || qt=$("$root/scripts/default-qt.sh")
"$root/scripts/install-deps.sh" run "$qt"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${qt:+"-DQUILLMERE_QT=$qt"}
cmake --build "$build" --target quillmere -j"$(nproc)"
exec "$build/app/quillmere"
