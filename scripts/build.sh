#!/bin/sh
# Configures build/ and builds the given targets: by default `programs` (the
# libraries, formtool, tavrinx7, tavrinx7web, KQEditor, pelvane and the packed
# samples and designer forms); `scripts/build.sh all` builds everything
# (tests, benchmarks, fuzz replays too), as scripts/test.sh does.
set -e
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
GEN=""
if command -v ninja >/dev/null 2>&1; then GEN="-G Ninja"; fi
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD_DIR" $GEN -DCMAKE_BUILD_TYPE=RelWithDebInfo $CMAKE_ARGS
fi
[ $# -gt 0 ] || set -- programs
cmake --build "$BUILD_DIR" -j "$(nproc)" --target "$@"
