#!/bin/sh
# Builds and runs the whole test suite, then runs it once more built with
# AddressSanitizer and UBSan (set NORVALE_SKIP_SANITIZE=1 to skip that pass).
# Each phase's elapsed seconds go to stderr ("test.sh: ... s").
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD_DIR=${BUILD_DIR:-build}
# nproc counts the cores this process may run on (taskset, cgroups).
JOBS=$(nproc)
export QT_QPA_PLATFORM=offscreen

phase_start=$(date +%s)
phase_done() {
    now=$(date +%s)
    echo "test.sh: $1 $((now - phase_start)) s ($JOBS jobs)" >&2
    phase_start=$now
}

scripts/build.sh
phase_done "build"
(cd "$BUILD_DIR" && ctest --output-on-failure -j "$JOBS" --timeout 300)
phase_done "tests"

if [ -z "$NORVALE_SKIP_SANITIZE" ]; then
    ASAN_DIR="$ROOT/${BUILD_DIR}-asan"
    GEN=""
    if command -v ninja >/dev/null 2>&1; then GEN="-G Ninja"; fi
    if [ ! -f "$ASAN_DIR/CMakeCache.txt" ]; then
        cmake -S . -B "$ASAN_DIR" $GEN \
            -DNORVALE_SANITIZE=ON -DNORVALE_BUILD_BENCH=OFF
    fi
    cmake --build "$ASAN_DIR" -j "$JOBS"
    phase_done "sanitizer build"
    # Leak checking stays off: fontconfig keeps caches for the process's life.
    (cd "$ASAN_DIR" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        ctest --output-on-failure -j "$JOBS" --timeout 600)
    phase_done "sanitizer tests"
fi
