#!/bin/sh
# Builds and runs the whole test suite, builds the fuzz targets with clang and
# libFuzzer (only built, not run: scripts/fuzz.sh runs them; set
# NORVALE_SKIP_FUZZ_BUILD=1 to skip), then runs the suite once more built with
# AddressSanitizer and UBSan (set NORVALE_SKIP_SANITIZE=1 to skip that pass).
# Each phase's elapsed seconds go to stderr ("test.sh: ... s"). Each pass
# prints how many GoogleTest cases it ran against how many are defined
# (scripts/count-test-cases) and fails when they differ; the plain pass also
# lists the cases slower than 2 s (scripts/slow-test-cases) and fails on one
# that tests/own-process.txt does not list.
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD_DIR=${BUILD_DIR:-build}
# nproc counts the cores this process may run on (taskset, cgroups).
JOBS=$(nproc)
export QT_QPA_PLATFORM=offscreen
GEN=""
if command -v ninja >/dev/null 2>&1; then GEN="-G Ninja"; fi

phase_start=$(date +%s)
phase_done() {
    now=$(date +%s)
    echo "test.sh: $1 $((now - phase_start)) s ($JOBS jobs)" >&2
    phase_start=$now
}

# Runs CTest in a build folder, then counts its cases; fails after both.
run_tests() {
    dir=$1; name=$2; shift 2
    rm -rf "$dir/test-reports"
    status=0
    (cd "$dir" && "$@") || status=$?
    python3 scripts/count-test-cases "$dir" "$name" || status=1
    return $status
}

scripts/build.sh all
phase_done "build"
run_tests "$BUILD_DIR" tests ctest --output-on-failure -j "$JOBS" --timeout 300
python3 scripts/slow-test-cases "$BUILD_DIR"
phase_done "tests"

# The fuzz targets only build with clang, which the main build does not use:
# built here, so that code clang refuses cannot land unseen. The empty build
# type becomes RelWithDebInfo (CMakeLists.txt), the flags of the fuzz trees
# already built, so that CI finds their objects in the compiler cache; a
# cheaper build type of its own would compile every library afresh with clang
# on the first run that used it.
if [ -z "$NORVALE_SKIP_FUZZ_BUILD" ]; then
    FUZZ_DIR="$ROOT/${BUILD_DIR}-fuzzbuild"
    if [ ! -f "$FUZZ_DIR/CMakeCache.txt" ]; then
        cmake -S . -B "$FUZZ_DIR" $GEN -DCMAKE_BUILD_TYPE= \
            -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
            -DNORVALE_FUZZ=ON -DNORVALE_BUILD_TESTS=OFF -DNORVALE_BUILD_BENCH=OFF
    fi
    cmake --build "$FUZZ_DIR" -j "$JOBS" --target fuzz_targets
    phase_done "fuzz build"
fi

if [ -z "$NORVALE_SKIP_SANITIZE" ]; then
    ASAN_DIR="$ROOT/${BUILD_DIR}-asan"
    if [ ! -f "$ASAN_DIR/CMakeCache.txt" ]; then
        cmake -S . -B "$ASAN_DIR" $GEN \
            -DNORVALE_SANITIZE=ON -DNORVALE_BUILD_BENCH=OFF
    fi
    cmake --build "$ASAN_DIR" -j "$JOBS"
    phase_done "sanitizer build"
    # Leak checking stays off: fontconfig keeps caches for the process's life.
    export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    run_tests "$ASAN_DIR" "sanitizer tests" ctest --output-on-failure -j "$JOBS" --timeout 600
    phase_done "sanitizer tests"
fi
