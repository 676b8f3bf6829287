#!/usr/bin/env bash
# Builds everything and runs every test twice: a release build, then a build under
# AddressSanitizer and UndefinedBehaviorSanitizer. Between the two, the web build and its
# browser tests, which compare with the release program. The benchmarks run once, briefly, as a
# check that they still build and run; their timings are not judged here.
#
# Every option the suite relies on is named, so a build folder configured differently
# before (by hand, or by an older script) cannot quietly turn the tests off. ctest fails
# when it finds no tests, and warnings are errors.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc)"

run_suite() {  # build dir, extra cmake args...
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -G Ninja -DSLIME_DESKTOP=ON -DSLIME_TESTS=ON -DSLIME_WERROR=ON \
        "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --no-tests=error --output-on-failure -j"$jobs" --timeout 900)
}

echo "== layer order (includes keep to the layers beneath) =="
python3 "$root/scripts/check-layers.py" "$root"

echo "== release build =="
run_suite "$root/build" -DCMAKE_BUILD_TYPE=Release -DSLIME_SANITIZE=OFF -DSLIME_BENCH=ON

echo "== benchmarks, once each (a smoke check, not a measurement) =="
"$root/build/slime_bench" --benchmark_min_time=0.001 >/dev/null

echo "== web build (release) and browser tests in headless Chromium =="
"$root/scripts/web-test.sh" "$root/build"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build =="
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSLIME_SANITIZE=ON -DSLIME_BENCH=OFF
