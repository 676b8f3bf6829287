#!/usr/bin/env bash
# Builds the game for the web browser into build-web/site/ and serves that folder on
# 127.0.0.1, printing the address to open.
#
#   scripts/web.sh                 # build, then serve on a free port (SLIME_WEB_PORT to pick one)
#   scripts/web.sh --build-only    # build only
#
# The libraries come from scripts/web-deps.sh (built once per machine into a cache folder).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_only=0
for arg in "$@"; do
  case "$arg" in
    --build-only) build_only=1 ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown argument '$arg' (only --build-only)" >&2; exit 2 ;;
  esac
done

# The host's sound synthesiser and the packages the desktop build lists.
"$root/scripts/install-deps.sh"
deps="$("$root/scripts/web-deps.sh" | tail -n 1)"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
dir="${SLIME_WEB_BUILD_DIR:-$root/build-web}"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# A unity build: every compiler start of this toolchain costs, and the header-only libraries
# are compiled once per batch instead of once per file.
emcmake cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLIME_DESKTOP=ON -DSLIME_TESTS=OFF \
  -DSLIME_BENCH=OFF -DSLIME_WERROR=ON -DCMAKE_UNITY_BUILD=ON -DSLIME_WEB_DEPS="$deps" "${launcher[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)" --target slime
echo "web.sh: the site is in $dir/site/"
[ "$build_only" -eq 1 ] && exit 0

exec python3 "$root/web/serve.py" "$dir/site" "${SLIME_WEB_PORT:-0}"
