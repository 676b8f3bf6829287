#!/usr/bin/env bash
# Builds the game in release mode and starts it: in a window where there is a display,
# otherwise a headless demo round that prints its result.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLIME_TESTS=OFF -DSLIME_BENCH=OFF >/dev/null
cmake --build "$root/build" --target slime -j"$(nproc)"
exec "$root/build/slime" "$@"
