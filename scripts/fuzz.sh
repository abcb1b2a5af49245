#!/bin/sh
# Runs every fuzz target (fuzz/fuzz_*.cpp) with libFuzzer for a given time.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (default 60 seconds, every target)
#
# Builds the targets with clang, libFuzzer, AddressSanitizer and UBSan into
# build-fuzz/ (FUZZ_BUILD_DIR), then runs each one over a fresh working corpus
# seeded from fuzz/corpus/<name>/ and, where they fit, the test fixtures
# (tests/data). An input that crashes a target, leaks or runs out of time or
# memory is saved as fuzz/corpus/<name>/crash-<hash> (or leak-, timeout-,
# oom-): the normal tests replay every file of fuzz/corpus/<name>/, so each one
# stays a regression fixture once the fault is mended. CI does not run this
# (scripts/test.sh only builds every target, with clang, to keep them compiling).
# Use at most FUZZ_JOBS cores (default 1) on a shared machine. Logs, those of
# the jobs included, go under build-fuzz/work/, never into the checkout.
# Leaks inside system libraries that we cannot mend (fuzz/lsan.supp) are not
# reported; leaks of ours are.
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
SECONDS_EACH=${1:-60}
[ $# -gt 0 ] && shift
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
case $BUILD_DIR in /*) ;; *) BUILD_DIR="$ROOT/$BUILD_DIR" ;; esac
JOBS=${FUZZ_JOBS:-1}

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz.sh: clang++ is needed for libFuzzer" >&2
    exit 1
fi

TARGETS="$*"
if [ -z "$TARGETS" ]; then
    for f in fuzz/fuzz_*.cpp; do
        TARGETS="$TARGETS $(basename "$f" .cpp | sed 's/^fuzz_//')"
    done
fi

if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DNORVALE_FUZZ=ON -DNORVALE_SANITIZE=ON -DNORVALE_BUILD_TESTS=OFF \
        -DNORVALE_BUILD_BENCH=OFF
fi
BUILD_TARGETS=""
for t in $TARGETS; do BUILD_TARGETS="$BUILD_TARGETS fuzz_$t"; done
cmake --build "$BUILD_DIR" -j "$JOBS" --target $BUILD_TARGETS

# Extra seeds from the test fixtures, by target; a prefix byte chooses the
# target's mode where it has one (see the target's comment).
seed_fixtures() {
    target=$1
    into=$2
    case $target in
    formfile | formtext_packed)
        cp tests/data/forms/*.txt tests/data/forms/*.qvf samples/*.qvf "$into"/ 2>/dev/null || true
        ;;
    packed)
        cp tests/data/forms/*.qvf samples/*.qvf "$into"/ 2>/dev/null || true
        ;;
    datafile | textfile)
        for f in tests/data/data/*; do
            [ -f "$f" ] || continue
            # textfile: code byte 3 (detect data); datafile: settings byte 0
            if [ "$target" = textfile ]; then
                { printf '\003'; cat "$f"; } >"$into/fixture-$(basename "$f")"
            else
                { printf '\000'; cat "$f"; } >"$into/fixture-$(basename "$f")"
            fi
        done
        ;;
    esac
}

STATUS=0
for t in $TARGETS; do
    corpus="fuzz/corpus/$t"
    mkdir -p "$corpus"
    work="$BUILD_DIR/work/$t"
    logs="$BUILD_DIR/work/$t-logs"
    rm -rf "$work" "$logs"
    mkdir -p "$work" "$logs"
    seed_fixtures "$t" "$work"
    echo "== fuzz_$t: $SECONDS_EACH s"
    # The jobs write fuzz-<n>.log into the current folder: the run's own.
    if ! (cd "$logs" && ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
        LSAN_OPTIONS=suppressions="$ROOT/fuzz/lsan.supp":print_suppressions=0 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        QT_QPA_PLATFORM=offscreen \
        "$BUILD_DIR/bin/fuzz_$t" "$work" "$ROOT/$corpus" \
        -max_total_time="$SECONDS_EACH" -timeout=25 -rss_limit_mb=2048 -max_len=65536 \
        -jobs="$JOBS" -workers="$JOBS" -artifact_prefix="$ROOT/$corpus/" \
        -print_final_stats=1) >"$BUILD_DIR/work/$t.log" 2>&1; then
        STATUS=1
        echo "fuzz_$t found a fault: see $BUILD_DIR/work/$t.log, $logs/ and $corpus/" >&2
    fi
    cat "$logs"/fuzz-*.log >>"$BUILD_DIR/work/$t.log" 2>/dev/null || true
    tail -n 12 "$BUILD_DIR/work/$t.log" | grep -E "stat::|Done|ERROR|SUMMARY" || true
done
exit $STATUS
