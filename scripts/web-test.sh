#!/usr/bin/env bash
# Builds the web site (release) and runs the browser tests in headless Chromium against it,
# comparing with the native release program in build/ (scripts/test.sh builds it first).
#
#   scripts/web-test.sh [NATIVE_BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
native="${1:-$root/build}"
[ -x "$native/slime" ] || { echo "web-test.sh: no native program at $native/slime (build it first)" >&2; exit 1; }

need=(chromium xvfb xauth)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Any Node with npm will do (a machine may have one that is not Debian's, which Debian's npm
# package would conflict with).
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

"$root/scripts/web.sh" --build-only
(cd "$root/web" && npm ci --no-audit --no-fund --loglevel=error)
cd "$root/web"
SLIME_NATIVE="$native/slime" SLIME_SITE="${SLIME_WEB_BUILD_DIR:-$root/build-web}/site" \
  node --test --test-reporter=spec tests/
