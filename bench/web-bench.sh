#!/usr/bin/env bash
# The web build's figures against the native build's (see web-bench.mjs): builds the native
# release program and the site if needed, then measures. Prints one JSON object.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
native="${SLIME_NATIVE_BUILD:-$root/build}"
if [ ! -x "$native/slime" ]; then
  cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$native" --target slime
fi
"$root/scripts/web.sh" --build-only >&2
(cd "$root/web" && npm ci --no-audit --no-fund --loglevel=error >&2)
SLIME_NATIVE="$native/slime" node "$root/bench/web-bench.mjs"
