#!/bin/sh
# Installs the build into a temporary prefix (`cmake --install BUILD --prefix
# P`) and runs the main job from there: the installed programs on the
# installed samples, each program and library resolving its shared objects
# from the prefix or the system, never from the build folder. Also reads what
# a desktop finds there: the menu entries (their programs and icons), the
# MIME type of forms, the designer's help and ready layouts and the HTML
# support files an HTML page links.
# Usage: test_install.sh BUILD_DIR
set -eu
BUILD=$(cd "$1" && pwd)
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
PREFIX=$(mktemp -d "${TMPDIR:-/tmp}/norvale-install.XXXXXX")
trap 'rm -rf "$PREFIX"' EXIT
# The programs must find their data beside bin/, not through the environment;
# their settings and caches go to a home of their own.
unset NORVALE_DATA_DIR
export HOME="$PREFIX/home" XDG_CONFIG_HOME="$PREFIX/home/.config" \
    XDG_DATA_HOME="$PREFIX/home/.local/share" XDG_CACHE_HOME="$PREFIX/home/.cache"
mkdir -p "$HOME"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! cmake --install "$BUILD" --prefix "$PREFIX/usr" >"$PREFIX/install.log" 2>&1; then
    cat "$PREFIX/install.log" >&2
    echo "FAIL: cmake --install" >&2
    exit 1
fi
P=$PREFIX/usr
DATA=$P/share/norvale

# Every program the build made, and nothing of the tests.
for program in formtool tavrinx7 tavrinx7window KQEditor pelvane tavrinx7web; do
    if [ -x "$BUILD/bin/$program" ]; then
        [ -x "$P/bin/$program" ] || fail "$program is not installed in $P/bin"
    fi
done
for extra in "$P"/bin/*; do
    case "$(basename "$extra")" in
        formtool|tavrinx7|tavrinx7window|KQEditor|pelvane|tavrinx7web) ;;
        *) fail "$(basename "$extra") is installed but is no program of the user's" ;;
    esac
done

# Shared objects: none missing, none taken from the build folder.
for object in "$P"/bin/* "$P"/lib/norvale/*.so*; do
    deps=$(ldd "$object" 2>&1) || { fail "ldd $object: $deps"; continue; }
    if printf '%s\n' "$deps" | grep -q 'not found'; then
        fail "$object: $(printf '%s\n' "$deps" | grep 'not found' | head -1)"
    fi
    if printf '%s\n' "$deps" | grep -qF "$BUILD/"; then
        fail "$object loads from the build folder: $(printf '%s\n' "$deps" | grep -F "$BUILD/" | head -1)"
    fi
done

# One shared library of ours, libnorvale.so, and the modules it opens on
# first use: the layers' own libraries are the tests', not the user's.
for object in "$P"/lib/norvale/*; do
    case "$(basename "$object")" in
        libnorvale.so|libnorvale_*.so) ;;
        *) fail "$(basename "$object") is installed in lib/norvale beside libnorvale.so" ;;
    esac
done
[ -f "$P/lib/norvale/libnorvale.so" ] || fail "libnorvale.so is not installed in $P/lib/norvale"
# Programs and libraries go in stripped, and the whole prefix stays small
# (the README gives its size).
for object in "$P"/bin/* "$P"/lib/norvale/*.so; do
    if readelf -S "$object" | grep -qE '\.(debug_info|symtab)\b'; then
        fail "$object is installed with its debug information or symbol table"
    fi
done
# libnorvale.so binds its own data inside itself: a program holding a copy
# of some of it (a copy relocation) would use another object than the library.
nm -D --defined-only "$P/lib/norvale/libnorvale.so" | awk '{print $3}' | sort -u >"$PREFIX/own.syms"
for program in "$P"/bin/*; do
    copied=$(readelf -rW "$program" | awk '$3 == "R_X86_64_COPY" {print $5}' | sed 's/@.*//' \
        | sort -u | comm -12 - "$PREFIX/own.syms" | head -1)
    [ -z "$copied" ] || fail "$(basename "$program") holds a copy of libnorvale.so's $copied"
done
bound_kib=$((32 * 1024))
size_kib=$(du -sk --apparent-size "$P" | cut -f1)
[ "$size_kib" -le "$bound_kib" ] \
    || fail "the prefix holds $size_kib KiB, over the bound of $bound_kib KiB"

# The data the programs find beside bin/.
for file in QvfHtml/script/canvas.js help/html/index.htm samples/estimate.qvf \
    samples/invoice.qvf samples/invoice.csv samples/web/start.html samples/web/TavrinX8.js \
    "samples/web/qvf/S_納品書.qvf" "samples/web/Data/S_納品書.csv"; do
    [ -s "$DATA/$file" ] || fail "$DATA/$file is missing"
done
ls "$DATA"/Layout/*.qvf >/dev/null 2>&1 || fail "no ready layouts in $DATA/Layout"
ls "$DATA"/Template/*.qvf >/dev/null 2>&1 || fail "no template forms in $DATA/Template"

# The guides: README.md and every docs/*.md of the checkout, each relative
# link in them leading to an installed file.
DOC=$P/share/doc/norvale
[ -s "$DOC/README.md" ] || fail "README.md is not installed in $DOC"
for guide in "$ROOT"/docs/*.md; do
    [ -s "$DOC/docs/$(basename "$guide")" ] || fail "docs/$(basename "$guide") is not installed in $DOC"
done
for guide in "$DOC"/README.md "$DOC"/docs/*.md; do
    [ -f "$guide" ] || continue
    for link in $(grep -o '](\([^)#]*\)' "$guide" | sed 's/^](//' | grep -v '://'); do
        [ -e "$(dirname "$guide")/$link" ] || fail "$guide links $link, which is not installed"
    done
done

# The menu entries: each names an installed program and an installed icon.
entries=0
for entry in "$P"/share/applications/*.desktop; do
    [ -f "$entry" ] || continue
    entries=$((entries + 1))
    exec_line=$(sed -n 's/^Exec=//p' "$entry")
    program=$(printf '%s\n' "$exec_line" | sed 's/^"\([^"]*\)".*/\1/')
    [ -x "$program" ] || fail "$(basename "$entry"): Exec names $program, which is not installed"
    case "$program" in
        "$P"/bin/*) ;;
        *) fail "$(basename "$entry"): Exec names $program outside the prefix" ;;
    esac
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -s "$P/share/icons/hicolor/scalable/apps/$icon.svg" ] \
        || fail "$(basename "$entry"): no icon $icon.svg"
    grep -q '^Type=Application$' "$entry" || fail "$(basename "$entry"): no Type=Application"
done
[ "$entries" -ge 2 ] || fail "$entries menu entries installed, expected the designer's and the control's"
grep -q '^MimeType=application/x-norvale-qvf;$' "$P/share/applications/norvale-kqeditor.desktop" \
    || fail "the designer's entry does not open .qvf forms"
# Each entry as the desktop's own validator reads it (package desktop-file-utils).
if command -v desktop-file-validate >/dev/null 2>&1; then
    for entry in "$P"/share/applications/*.desktop; do
        [ -f "$entry" ] || continue
        if ! report=$(desktop-file-validate "$entry" 2>&1) || [ -n "$report" ]; then
            fail "desktop-file-validate $(basename "$entry"): $(printf '%s\n' "$report" | head -1)"
        fi
    done
else
    fail "desktop-file-validate is not installed (scripts/install-deps.sh installs desktop-file-utils)"
fi
# The MIME type as the desktop's database reads it.
mkdir -p "$PREFIX/mime/packages"
cp "$P/share/mime/packages/norvale-qvf.xml" "$PREFIX/mime/packages/"
if ! update-mime-database "$PREFIX/mime" >"$PREFIX/mime.log" 2>&1; then
    fail "update-mime-database: $(tail -1 "$PREFIX/mime.log")"
elif ! grep -q 'application/x-norvale-qvf:\*\.qvf' "$PREFIX/mime/globs2"; then
    fail "the MIME database does not map *.qvf to application/x-norvale-qvf"
fi

# The main job with the installed programs on the installed samples.
OUT=$PREFIX/job
if ! (cd "$PREFIX" && BIN_DIR="$P/bin" SAMPLES_DIR="$DATA/samples" BUILD_DIR="$PREFIX/job" \
        QT_QPA_PLATFORM=offscreen sh "$ROOT/scripts/run-sample.sh") >"$PREFIX/job.log" 2>&1; then
    cat "$PREFIX/job.log" >&2
    fail "the main job failed with the installed programs"
fi
for file in sample.png estimate.qvf estimate.txt invoice.pdf invoice.xlsx invoice-2.png; do
    [ -s "$OUT/out/$file" ] || fail "the main job wrote no $file"
done
pages=$(pdfinfo "$OUT/out/invoice.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
[ "$pages" = 3 ] || fail "invoice.pdf has ${pages:-no} pages, expected 3"

# An HTML page takes its toolbar's logo from the installed support files (a
# page without them gets a plain box of the logo's size).
mkdir -p "$OUT/html"
if "$P/bin/formtool" render "$DATA/samples/invoice.qvf" "$OUT/html/invoice.html" \
        --data "$DATA/samples/invoice.csv" >"$PREFIX/html.log" 2>&1; then
    grep -qF "base64,$(base64 -w0 "$DATA/QvfHtml/script/logo.png")" "$OUT/html/invoice/invoice.html" \
        || fail "the HTML page does not show the logo of $DATA/QvfHtml"
else
    fail "formtool render .html: $(tail -1 "$PREFIX/html.log")"
fi

# A form that reads its rows from a database: Qt SQL comes in through its
# module, found in the prefix beside the libraries.
mkdir -p "$OUT/db/TestData"
python3 -c 'import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("create table items (name text)")
db.execute("insert into items values (?)", ("database row",))
db.commit()' "$OUT/db/shop.db"
printf '@EditorVer\r\n8.0.0\r\n\r\n@DBSet\r\nConnect:Provider=SQLite;Data Source=%s\r\nsql:select name from items\r\nname,Name\r\n\r\n@Font\r\n"Arial",9,P\r\n\r\n@Text\r\n"Name",100,-100,3000,-400,0,0,0,0,0,0,0,0\r\n\r\n' \
    "$OUT/db/shop.db" >"$OUT/db/F.qvf"
printf '0,4\r\n' >"$OUT/db/TestData/F.inf"
if "$P/bin/formtool" render "$OUT/db/F.qvf" "$OUT/db/F.png" --test-data >"$PREFIX/db.log" 2>&1; then
    if grep -q 'database not read' "$PREFIX/db.log" || [ ! -s "$OUT/db/F.png" ]; then
        fail "the database form's rows were not read: $(tail -1 "$PREFIX/db.log")"
    fi
else
    fail "formtool render of a database form: $(tail -1 "$PREFIX/db.log")"
fi

# The control's window and the web host as their menu entries start them, and the designer.
if ! QT_QPA_PLATFORM=offscreen "$P/bin/tavrinx7" --window --grab "$OUT/window.png" \
        SetHomePath "$DATA/samples" open invoice.qvf setData invoice.csv printReport 0 \
        </dev/null >"$PREFIX/window.log" 2>&1 || [ ! -s "$OUT/window.png" ]; then
    fail "tavrinx7 --window: $(tail -1 "$PREFIX/window.log")"
fi
if [ -x "$P/bin/tavrinx7web" ] && { ! QT_QPA_PLATFORM=offscreen \
        QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu" "$P/bin/tavrinx7web" \
        "$DATA/samples/web/start.html" --grab "$OUT/web.png" </dev/null >"$PREFIX/web.log" 2>&1 \
        || [ ! -s "$OUT/web.png" ]; }; then
    fail "tavrinx7web start.html: $(tail -1 "$PREFIX/web.log")"
fi
if ! QT_QPA_PLATFORM=offscreen "$P/bin/KQEditor" "$DATA/samples/estimate.qvf" \
        --grab "$OUT/designer.png" </dev/null >"$PREFIX/designer.log" 2>&1 \
        || [ ! -s "$OUT/designer.png" ]; then
    fail "KQEditor: $(tail -1 "$PREFIX/designer.log")"
fi

if [ "$failures" -gt 0 ]; then
    echo "install test: $failures failure(s)" >&2
    exit 1
fi
echo "install test: $P holds the programs, and the main job ran from there"
