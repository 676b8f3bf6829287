#!/usr/bin/env bash
# Builds the game in release mode and starts it: in a window where there is a display,
# otherwise a headless demo round that prints its result.
# It builds in its own folder, so its settings (no tests, no benchmarks) never leak into the
# folder the test command uses.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build-play" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DSLIME_DESKTOP=ON -DSLIME_TESTS=OFF -DSLIME_BENCH=OFF -DSLIME_WERROR=OFF >/dev/null
cmake --build "$root/build-play" --target slime -j"$(nproc)"
exec "$root/build-play/slime" "$@"
