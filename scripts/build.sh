#!/bin/sh
# Configures and builds everything (programs, tests, benchmarks) into build/.
set -e
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
GEN=""
if command -v ninja >/dev/null 2>&1; then GEN="-G Ninja"; fi
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD_DIR" $GEN -DCMAKE_BUILD_TYPE=RelWithDebInfo $CMAKE_ARGS
fi
cmake --build "$BUILD_DIR" -j "$(nproc)"
