#!/usr/bin/env bash
# Builds the web build's libraries with emscripten from Debian's own source packages, into a
# cache outside the repository, and writes the CMake file that points the web build at them.
#
#   scripts/web-deps.sh            # prints the path of that CMake file on its last line
#
# Each library lands in $cache/<name>-<version>-<flags hash>/ (include/ and lib/ inside);
# a folder that is complete (it has its .done mark) is reused as it is, so only the first run
# on a machine pays for the builds. Only the library targets are built, never their tests,
# demos or documentation. The header-only libraries get an include folder of their own: the
# host's /usr/include must never be on the web compiler's path (it would bring in the host's
# C headers).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${SLIME_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/slimecity-web}"
jobs="$(nproc)"
log() { echo "web-deps: $*" >&2; }

# --- the tools: emscripten, the source package tools and the host headers --------------------
need=(emscripten dpkg-dev cmake ninja-build make gcc tcl libglm-dev nlohmann-json3-dev libfmt-dev)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
    [ ${#missing[@]} -eq 0 ] || { log "missing ${missing[*]} and no root rights: install them as root first"; exit 1; }
  fi
fi

# apt-get source needs deb-src entries: the same mirrors and suites apt already uses.
src_list=/etc/apt/sources.list.d/slimecity-web-src.sources
added_src=0
if [ ! -e "$src_list" ] && ! grep -rqs '^\(Types:.*deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  tmp="$(mktemp)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    # deb822 stanzas: keep each one that is a binary source, as a source-package one.
    awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/(^|\n)Enabled: *no/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >>"$tmp"
  done
  if [ -e /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed -E 's/^deb /deb-src /' | sed -E 's/^(.*)$/# one-line: \1/' >>"$tmp" || true
  fi
  # One-line entries are written as their own list file, deb822 ones as a .sources file.
  if grep -q '^# one-line: ' "$tmp"; then
    grep '^# one-line: ' "$tmp" | sed 's/^# one-line: //' | "${sudo[@]}" tee /etc/apt/sources.list.d/slimecity-web-src.list >/dev/null
  fi
  grep -v '^# one-line: ' "$tmp" | "${sudo[@]}" tee "$src_list" >/dev/null
  rm -f "$tmp"
  added_src=1
fi
if [ ${#missing[@]} -gt 0 ] || [ "$added_src" -eq 1 ]; then
  log "apt-get update"
  "${sudo[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  log "installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Debian's emscripten runs its JavaScript tools with the system Node, whose modules live here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Release libraries; the game's own flags are the web build's business.
flags="-O2"
emver="$(cat /usr/share/emscripten/emscripten-version.txt 2>/dev/null | tr -d '"\n' || echo unknown)"
# The key: the compiler, the flags and the recipes' own version (raise it when a recipe below
# changes what it builds), so a change to any of them builds anew.
recipes=1
key="$(echo "$emver $flags $recipes" | sha256sum | cut -c1-10)"
mkdir -p "$cache/src"

srcver() { apt-cache showsrc "$1" | sed -n 's/^Version: //p' | head -n1; }

fetch() {  # package -> prints its unpacked source folder
  local pkg="$1" ver up dir
  ver="$(srcver "$pkg")"
  [ -n "$ver" ] || { log "apt knows no source package $pkg"; exit 1; }
  up="${ver#*:}"; up="${up%-*}"
  dir="$cache/src/$pkg-$up"
  if [ ! -e "$dir/.unpacked" ]; then
    log "fetching source $pkg $ver"
    rm -rf "$dir"
    (cd "$cache/src" && apt-get source -qq "$pkg=$ver" >/dev/null 2>&1) \
      || { log "apt-get source $pkg=$ver failed"; exit 1; }
    [ -d "$dir" ] || { log "unexpected source folder for $pkg"; exit 1; }
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

prefix_of() {  # package -> its install folder (the version is the source package's)
  local ver; ver="$(srcver "$1")"; ver="${ver#*:}"
  echo "$cache/$1-${ver//[^A-Za-z0-9.+_-]/_}-$key"
}

emcmake_build() {  # source dir, build dir, targets (space separated), cmake args...
  local src="$1" bld="$2" targets="$3"; shift 3
  mkdir -p "$bld"
  emcmake cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DBUILD_SHARED_LIBS=OFF "$@" >"$bld.log" 2>&1 \
    || { tail -n 40 "$bld.log" >&2; return 1; }
  # shellcheck disable=SC2086
  cmake --build "$bld" -j"$jobs" --target $targets >>"$bld.log" 2>&1 || { tail -n 40 "$bld.log" >&2; return 1; }
}

build_bullet() {
  local out src; out="$(prefix_of bullet)"; [ -e "$out/.done" ] && return 0
  src="$(fetch bullet)"; rm -rf "$out"; mkdir -p "$out/lib" "$out/include/bullet"
  log "building bullet (LinearMath, BulletCollision, BulletDynamics)"
  emcmake_build "$src" "$out/build" "LinearMath BulletCollision BulletDynamics" \
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=OFF
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$out/include/bullet/" \;)
  find "$out/build" -name 'lib*.a' -exec cp {} "$out/lib/" \;
  rm -rf "$out/build"; touch "$out/.done"
}

build_recast() {
  local out src; out="$(prefix_of recastnavigation)"; [ -e "$out/.done" ] && return 0
  src="$(fetch recastnavigation)"; rm -rf "$out"; mkdir -p "$out/lib" "$out/include/recastnavigation"
  log "building recastnavigation (Recast, Detour, DetourCrowd)"
  emcmake_build "$src" "$out/build" "Recast Detour DetourCrowd" \
    -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
  cp "$src"/Recast/Include/*.h "$src"/Detour/Include/*.h "$src"/DetourCrowd/Include/*.h "$out/include/recastnavigation/"
  find "$out/build" -name 'lib*.a' -exec cp {} "$out/lib/" \;
  rm -rf "$out/build"; touch "$out/.done"
}

build_sqlite() {
  local out src; out="$(prefix_of sqlite3)"; [ -e "$out/.done" ] && return 0
  src="$(fetch sqlite3)"; rm -rf "$out"; mkdir -p "$out/lib" "$out/include" "$out/build"
  log "building sqlite3 (the single-file amalgamation, then for the web)"
  # The amalgamation is generated on the host from the source tree; it is plain C after that.
  (cd "$out/build" && "$src/configure" --disable-tcl >configure.log 2>&1 && make -j"$jobs" sqlite3.c >make.log 2>&1) \
    || { tail -n 40 "$out/build"/*.log >&2; exit 1; }
  # One thread in the page; no extension loading (there is no dlopen to load them with).
  emcc $flags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_FOREIGN_KEYS=0 \
       -c "$out/build/sqlite3.c" -o "$out/build/sqlite3.o"
  emar rcs "$out/lib/libsqlite3.a" "$out/build/sqlite3.o"
  cp "$out/build/sqlite3.h" "$src/src/sqlite3ext.h" "$out/include/" 2>/dev/null || cp "$out/build/sqlite3.h" "$out/include/"
  rm -rf "$out/build"; touch "$out/.done"
}

build_freetype() {
  local out src; out="$(prefix_of freetype)"; [ -e "$out/.done" ] && return 0
  src="$(fetch freetype)"; rm -rf "$out"
  log "building freetype (no zlib, bzip2, png, harfbuzz or brotli)"
  emcmake_build "$src" "$out/build" freetype -DCMAKE_INSTALL_PREFIX="$out" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
  cmake --install "$out/build" >>"$out/build.log" 2>&1
  rm -rf "$out/build"; touch "$out/.done"
}

build_sdl2() {
  local out src; out="$(prefix_of libsdl2)"; [ -e "$out/.done" ] && return 0
  src="$(fetch libsdl2)"; rm -rf "$out"
  log "building SDL2 (its configure step takes a few minutes)"
  emcmake_build "$src" "$out/build" "SDL2-static SDL2main" -DCMAKE_INSTALL_PREFIX="$out" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
  cmake --install "$out/build" >>"$out/build.log" 2>&1
  rm -rf "$out/build"; touch "$out/.done"
}

build_sdl2_ttf() {
  local out src sdl ft; out="$(prefix_of libsdl2-ttf)"; [ -e "$out/.done" ] && return 0
  src="$(fetch libsdl2-ttf)"; sdl="$(prefix_of libsdl2)"; ft="$(prefix_of freetype)"; rm -rf "$out"
  log "building SDL2_ttf"
  emcmake_build "$src" "$out/build" SDL2_ttf -DCMAKE_INSTALL_PREFIX="$out" \
    -DCMAKE_PREFIX_PATH="$sdl;$ft" -DCMAKE_FIND_ROOT_PATH="$sdl;$ft" \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
  cmake --install "$out/build" >>"$out/build.log" 2>&1
  rm -rf "$out/build"; touch "$out/.done"
}

build_sdl2_mixer() {
  local out src sdl; out="$(prefix_of libsdl2-mixer)"; [ -e "$out/.done" ] && return 0
  src="$(fetch libsdl2-mixer)"; sdl="$(prefix_of libsdl2)"; rm -rf "$out"
  log "building SDL2_mixer (WAV only)"
  emcmake_build "$src" "$out/build" SDL2_mixer -DCMAKE_INSTALL_PREFIX="$out" \
    -DCMAKE_PREFIX_PATH="$sdl" -DCMAKE_FIND_ROOT_PATH="$sdl" \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON
  cmake --install "$out/build" >>"$out/build.log" 2>&1
  rm -rf "$out/build"; touch "$out/.done"
}

headers() {  # GLM, nlohmann-json and fmt are header-only: copied from the host packages
  local out="$cache/headers-$key"
  [ -e "$out/.done" ] && return 0
  rm -rf "$out"; mkdir -p "$out/include"
  cp -r /usr/include/glm /usr/include/nlohmann /usr/include/fmt "$out/include/"
  touch "$out/.done"
}

headers
# SDL2's configure is long and single-threaded: its chain runs beside the others.
# (One step after another, not joined with &&, so that a failing step stops the chain.)
( build_sdl2; build_freetype; build_sdl2_ttf; build_sdl2_mixer ) &
sdl_chain=$!
build_bullet
build_recast
build_sqlite
wait "$sdl_chain" || { log "the SDL2 libraries failed to build"; exit 1; }

deps="$cache/web-deps-$key.cmake"
{
  echo "# Written by scripts/web-deps.sh: where the web build's libraries are."
  echo "set(SLIME_WEB_HEADERS \"$cache/headers-$key/include\")"
  for p in bullet recastnavigation sqlite3 freetype libsdl2 libsdl2-ttf libsdl2-mixer; do
    var="$(echo "$p" | tr 'a-z-' 'A-Z_')"
    echo "set(SLIME_WEB_${var} \"$(prefix_of "$p")\")"
  done
} >"$deps"
log "libraries ready in $cache"
echo "$deps"
