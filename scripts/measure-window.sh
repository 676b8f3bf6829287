#!/usr/bin/env bash
# Window frame rate and memory of a play scene under a virtual display, the way we compare
# builds on one machine: 540 x 960 pinned to two cores (the software renderer on two threads)
# and 1080 x 1920 unrestricted. Prints every two-second average and the world's drawing scale
# in it, then min / median / max and the peak resident memory of each run; last, how long the
# first frame takes to reach the screen at 1080 x 1920 with an empty shader cache, as on a
# first launch, and with the cache those runs filled. Beside each run, the same window with no
# game in it (one shader, one triangle), the floor the game's figures stand on.
#
#   scripts/measure-window.sh [BINARY] [--scene N] [--frames N] [--runs N]
#
# The machine may be shared: run it more than once and read ranges, not single figures.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="$root/build/slime"
floor_binary=""
scene=2
frames=1200
runs=1
while [[ $# -gt 0 ]]; do
    case "$1" in
        --scene) scene="$2"; shift 2 ;;
        --frames) frames="$2"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
        *) binary="$1"; shift ;;
    esac
done
for tool in xvfb-run /usr/bin/time taskset; do
    command -v "$tool" >/dev/null || { echo "measure-window: $tool is needed" >&2; exit 2; }
done
[[ -x "$binary" ]] || { echo "measure-window: no game binary at $binary (build it first)" >&2; exit 2; }
# Built beside the game when benchmarks are on; without it the no-game lines are left out.
floor_binary="$(dirname "$binary")/slime_window_floor"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One run: label, size, then the command prefix (may be empty).
measure() {
    local label="$1" size="$2"
    shift 2
    local out="$work/out.txt" mem="$work/mem.txt"
    # The first report covers loading and the countdown's first frames; it is left out.
    XDG_DATA_HOME="$work" SDL_AUDIODRIVER=dummy \
        "$@" xvfb-run -a -s "-screen 0 1280x2000x24" \
        /usr/bin/time -f '%M' -o "$mem" "$binary" --window --scene "$scene" --store "$work/progress.db" --fps --frames "$frames" --size "$size" \
        >"$out" 2>&1 || { echo "$label: the window run exited with $? (figures below are still shown)"; status=1; }
    local fps
    fps="$(grep -o '^fps [0-9.]*' "$out" | awk '{print $2}' | tail -n +2)"
    if [[ -z "$fps" ]]; then
        echo "$label: no fps reports (run longer with --frames)"
        status=1
        return 0
    fi
    echo "$label: every 2 s: $(echo "$fps" | tr '\n' ' ')"
    echo "$label: scale: $(grep -o ' scale [0-9.]*' "$out" | awk '{print $2}' | tail -n +2 | tr '\n' ' ')"
    echo "$fps" | sort -n | awk -v label="$label" -v kb="$(tail -1 "$mem")" '
        { v[NR] = $1 }
        END { printf "%s: min %.1f  median %.1f  max %.1f fps, peak memory %.0f MB\n",
              label, v[1], v[int((NR + 1) / 2)], v[NR], kb / 1024 }'
}

# The same window with no game in it (bench/window_floor): what the driver and the window
# system cost alone, to read the game's figures against. Label, size, then the prefix.
floor() {
    local label="$1" size="$2"
    shift 2
    [[ -x "$floor_binary" ]] || return 0
    local out="$work/floor.txt" mem="$work/floor-mem.txt"
    SDL_AUDIODRIVER=dummy "$@" xvfb-run -a -s "-screen 0 1280x2000x24" \
        /usr/bin/time -f '%M' -o "$mem" "$floor_binary" --size "$size" --frames 600 >"$out" 2>&1 || {
        echo "$label, no game: the floor run failed: $(tail -1 "$out")"
        return 0
    }
    echo "$label, no game: $(grep -o '[0-9.]* fps' "$out" | tail -1), peak memory $(awk '{printf "%.0f", $1 / 1024}' "$mem" | tail -1) MB"
}

# One launch to its first frame: label, then the shader cache folder.
first_frame() {
    local out="$work/first.txt"
    XDG_DATA_HOME="$work" XDG_CACHE_HOME="$2" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x2000x24" \
        "$binary" --window --store "$work/progress.db" --fps --frames 3 --size 1080x1920 >"$out" 2>&1 || status=1
    echo "$1: $(grep -o '^first frame on screen .*' "$out" || echo 'no first-frame report')"
}

status=0
for ((i = 1; i <= runs; ++i)); do
    measure "540x960 on 2 cores" 540x960 env LP_NUM_THREADS=2 taskset -c 0,1
    floor "540x960 on 2 cores" 540x960 env LP_NUM_THREADS=2 taskset -c 0,1
    measure "1080x1920 unrestricted" 1080x1920 env
    floor "1080x1920 unrestricted" 1080x1920 env
    rm -rf "$work/cache"
    first_frame "first launch, empty shader cache" "$work/cache"
    first_frame "second launch" "$work/cache"
done
exit "$status"
