#!/bin/sh
# The programs of the build start in a folder holding files named as the
# libraries they load and the modules they open, and load none of them: no
# run path of ours names the current folder (the loader reads an empty entry
# so) or a folder relative to it.
# Usage: test_runpaths.sh BUILD_DIR
set -eu
BUILD=$(cd "$1" && pwd)
HERE=$(mktemp -d "${TMPDIR:-/tmp}/norvale-runpaths.XXXXXX")
trap 'rm -rf "$HERE"' EXIT
export HOME="$HERE/home" XDG_CONFIG_HOME="$HERE/home/.config" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$HERE/cwd"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

is_elf() {
    [ -f "$1" ] && [ "$(head -c 4 "$1" | od -An -c | tr -d ' ')" = "177ELF" ]
}

# Every program and library the build made: each run path entry absolute or
# under $ORIGIN.
objects=0
for object in "$BUILD"/bin/* "$BUILD"/*.so "$BUILD"/lib/norvale/*.so; do
    is_elf "$object" || continue
    objects=$((objects + 1))
    paths=$(readelf -d "$object" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
    [ -n "$paths" ] || continue
    # An empty entry: at either end or two separators in a row.
    case ":$paths:" in
        *::*) fail "$(basename "$object"): an empty run path entry ($paths)" ;;
    esac
    old_ifs=$IFS
    IFS=:
    for entry in $paths; do
        case "$entry" in
            '' | /* | '$ORIGIN' | '$ORIGIN/'*) ;;
            *) fail "$(basename "$object"): a relative run path entry '$entry'" ;;
        esac
    done
    IFS=$old_ifs
done
[ "$objects" -gt 0 ] || fail "no program or library found in $BUILD"

# The folder a program starts in holds a file named as each library and
# module of ours and each library the programs load: were the folder searched,
# the loader would stop at the first ("file too short").
for name in libnorvale.so libnorvale_qtsql.so libnorvale_qtprint.so libc.so.6 \
    libstdc++.so.6 libz.so.1 libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6 \
    libhpdf-2.3.0.so libfreetype.so.6 libfontconfig.so.1; do
    echo "not a library" >"$HERE/cwd/$name"
done
started=0
for program in formtool tavrinx7 tavrinx7window tavrinx7web KQEditor pelvane; do
    [ -x "$BUILD/bin/$program" ] || continue
    started=$((started + 1))
    if ! (cd "$HERE/cwd" && LD_DEBUG=libs "$BUILD/bin/$program" --help \
            >"$HERE/out" 2>"$HERE/err"); then
        fail "$program --help failed in a folder of planted libraries: $(tail -n 3 "$HERE/err")"
        continue
    fi
    # The loader names every file it tries ("trying file=PATH").
    tried=$(sed -n 's/.*trying file=//p' "$HERE/err" | grep -v '^/' | head -n 3 || true)
    [ -z "$tried" ] || fail "$program looked for libraries in the current folder: $tried"
done
[ "$started" -gt 0 ] || fail "no program found in $BUILD/bin"

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "run paths: $objects objects, $started programs started in a folder of planted libraries"
