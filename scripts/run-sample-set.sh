#!/bin/sh
# Runs the sample set end to end from samples/manifest.tsv and reads every
# output back with a real reader:
#   pack      every form file has a manifest row (or is a child form a control
#             form names); each packed form resaves without loss, twice to the
#             same bytes under --deterministic, and its check finds nothing
#   png       page 1 of each row at 100 dpi (the pixel, barcode and gallery
#             checks of tests/samples read these images)
#   pdf       the whole run through formtool: qpdf --check, page count, text
#   html      the HTML page holds the row's known text
#   xlsx      Ex_, table and cross-table rows: the known cell's value and number
#             format read with openpyxl
#   tavrinx7  the row's page calls through the control's command-line host
#             into a PDF file, read back like the formtool PDF; the known text
#             stands where formtool's PDF has it, and the second data's text
#             (after "|") above the main data's (the set's two-data form puts
#             the second data's table first)
#   window    every page of each row in the control's window, stepped forward
#             and back with the page bar (tavrinx7 --window --grab-pages): one
#             grab per page, each page the same both ways, and each grab's ink
#             where formtool's page has it (scripts/grab-matches-page.py)
#   pelvane   the sample pages written into the set's web folder
#   web       pages 1, 23 and 24 in the web host: grabs of 1 and 23, 24 prints a PDF;
#             every page of each previewed page of more than one page stepped
#             forward and back with the page bar (tavrinx7web --grab-pages)
# Usage: scripts/run-sample-set.sh [--kind KIND]... [--gallery]
#   --gallery renders the README's gallery pages into samples/gallery/.
# The packed set comes from the build (target "samples"); the run reads forms
# and data only from that copy and writes only under $BUILD_DIR/out/samples.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD_DIR=${BUILD_DIR:-build}
case "$BUILD_DIR" in
    /*) BUILD=$BUILD_DIR ;;
    *) BUILD=$ROOT/$BUILD_DIR ;;
esac
BIN=$BUILD/bin
OUT=$BUILD/out/samples
WEB=$OUT/web
MANIFEST=$ROOT/samples/manifest.tsv
PYTHON=${PYTHON:-/usr/bin/python3}

kinds=""
gallery=0
while [ $# -gt 0 ]; do
    case "$1" in
        --kind) [ $# -ge 2 ] || { echo "--kind needs a value" >&2; exit 2; }
                kinds="$kinds $2"; shift 2 ;;
        --gallery) gallery=1; shift ;;
        -h|--help) sed -n '2,29p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done
if [ -z "$kinds" ] && [ "$gallery" = 0 ]; then
    kinds="pack png pdf html xlsx tavrinx7 window pelvane web"
fi
for k in $kinds; do
    case "$k" in
        pack|png|pdf|html|xlsx|tavrinx7|window|pelvane|web) ;;
        *) echo "unknown kind: $k" >&2; exit 2 ;;
    esac
done

if [ ! -d "$WEB/qvf" ] || [ ! -d "$WEB/Data" ]; then
    echo "the packed sample set is missing under $WEB: build the target \"samples\" first" >&2
    exit 1
fi
for tool in formtool tavrinx7; do
    [ -x "$BIN/$tool" ] || { echo "$BIN/$tool is missing: build it first" >&2; exit 1; }
done

failures=0
fail() {
    # One line per failure: the row, the reader and what it found.
    echo "FAIL $1 [$2]: $3" >&2
    failures=$((failures + 1))
}
# The FAIL lines a step's subshell wrote into file $1 count as failures here.
count_failures() {
    if [ -s "$1" ]; then
        cat "$1" >&2
        failures=$((failures + $(wc -l <"$1")))
    fi
}
skip() {
    echo "SKIP $1: $2"
}

# The manifest's rows without the comment lines; fields are tab-separated and
# never empty ("-" stands for none).
rows() {
    grep -v '^#' "$MANIFEST" | grep -v '^[[:space:]]*$'
}

# Reads the PDF $2 of row $1: structure, page count and known text.
check_pdf() {
    row=$1 pdf=$2 pages=$3 text=$4 reader=$5
    if [ ! -s "$pdf" ]; then
        fail "$row" "$reader" "no PDF written"
        return
    fi
    if ! command -v qpdf >/dev/null 2>&1; then
        skip "$row qpdf" "qpdf is not installed"
    elif ! qpdf --check "$pdf" >/dev/null 2>&1; then
        fail "$row" "$reader qpdf --check" "$(qpdf --check "$pdf" 2>&1 | tail -1)"
    fi
    if ! command -v pdfinfo >/dev/null 2>&1; then
        skip "$row pdfinfo" "pdfinfo (poppler-utils) is not installed"
        return
    fi
    got=$(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
    [ "$got" = "$pages" ] || fail "$row" "$reader pdfinfo" "$got page(s), expected $pages"
    if ! pdftotext -layout "$pdf" - 2>/dev/null | tr -d ' ' | grep -qF -- "$(printf '%s' "$text" | tr -d ' ')"; then
        fail "$row" "$reader pdftotext" "\"$text\" not found"
    fi
}

# Runs a command quietly, keeping its output for the failure message.
run_quiet() {
    log=$OUT/last.log
    if "$@" >"$log" 2>&1; then
        return 0
    fi
    return 1
}

# Forms the control forms name as their children ("$FormList" entries).
child_forms() {
    for f in "$ROOT"/samples/forms/*.txt; do
        # shellcheck disable=SC2016 # "$FormList" is the section's name, not a variable
        sed -n '/^\$FormList/,/^[@$]/p' "$f" | grep -v '^[@$]' | cut -d, -f2 | sed 's/\.qvf$//'
    done | grep -v '^$' || true
}

mkdir -p "$OUT"

do_pack() {
    manifest_forms=$(rows | cut -f2 | sort -u)
    children=$(child_forms)
    for f in "$ROOT"/samples/forms/*.txt; do
        name=$(basename "$f" .txt)
        if ! printf '%s\n%s\n' "$manifest_forms" "$children" | grep -qxF -- "$name"; then
            fail "$name" "manifest" "form without a manifest row (add a row to samples/manifest.tsv)"
        fi
        qvf=$WEB/qvf/$name.qvf
        if [ ! -s "$qvf" ]; then
            fail "$name" "pack" "not packed into $qvf"
            continue
        fi
        # Two folders, one name: the container keeps the file's name.
        mkdir -p "$OUT/resave/1" "$OUT/resave/2"
        if ! run_quiet "$BIN/formtool" --deterministic resave "$qvf" "$OUT/resave/1/$name.qvf" \
            || ! run_quiet "$BIN/formtool" --deterministic resave "$qvf" "$OUT/resave/2/$name.qvf"; then
            fail "$name" "formtool resave" "$(tail -1 "$OUT/last.log")"
            continue
        fi
        cmp -s "$OUT/resave/1/$name.qvf" "$OUT/resave/2/$name.qvf" \
            || fail "$name" "formtool resave" "two deterministic resaves differ"
        if ! run_quiet "$BIN/formtool" check "$qvf" || [ -s "$OUT/last.log" ]; then
            fail "$name" "formtool check" "$(head -3 "$OUT/last.log" | tr '\n' ' ')"
        fi
    done
    rows >"$OUT/manifest.rows"
    while IFS='	' read -r row form data data2 _ pages text cell _ _ gal; do
        [ -s "$WEB/qvf/$form.qvf" ] || fail "$row" "pack" "$form.qvf is not in the set"
        [ -s "$WEB/Data/$data.csv" ] || fail "$row" "pack" "Data/$data.csv is not in the set"
        if [ "$data2" != "-" ] && [ ! -s "$WEB/Data/$data2.csv" ]; then
            fail "$row" "pack" "Data/$data2.csv is not in the set"
        fi
    done <"$OUT/manifest.rows"
}

# formtool render of each row into $1 (png, pdf, html or xlsx).
render_rows() {
    ext=$1
    rows | while IFS='	' read -r row form data data2 _ pages text cell _ _ gal; do
        if [ "$ext" = xlsx ]; then
            case "$form" in Ex_*|T_*|X_*) ;; *) continue ;; esac
        fi
        mkdir -p "$OUT/$ext"
        set -- "$BIN/formtool" render "$WEB/qvf/$form.qvf" "$OUT/$ext/$row.$ext" \
            --data "$WEB/Data/$data.csv"
        [ "$ext" = png ] && set -- "$@" --dpi 100
        if ! "$@" >"$OUT/$ext/$row.log" 2>&1; then
            echo "FAIL $row [formtool render $ext]: $(tail -1 "$OUT/$ext/$row.log")" >&2
            continue
        fi
        # The text after "|" comes from the second data, which formtool does not read.
        printf '%s\t%s\t%s\t%s\n' "$row" "$pages" "${text%%|*}" "$cell"
    done
}

do_png() {
    render_rows png >/dev/null 2>"$OUT/png.err" || true
    if [ -s "$OUT/png.err" ]; then
        cat "$OUT/png.err" >&2
        failures=$((failures + $(wc -l <"$OUT/png.err")))
    fi
}

do_pdf() {
    render_rows pdf >"$OUT/pdf.rows" 2>"$OUT/pdf.err" || true
    if [ -s "$OUT/pdf.err" ]; then
        cat "$OUT/pdf.err" >&2
        failures=$((failures + $(wc -l <"$OUT/pdf.err")))
    fi
    while IFS='	' read -r row pages text cell; do
        check_pdf "$row" "$OUT/pdf/$row.pdf" "$pages" "$text" "formtool pdf"
    done <"$OUT/pdf.rows"
}

do_html() {
    render_rows html >"$OUT/html.rows" 2>"$OUT/html.err" || true
    if [ -s "$OUT/html.err" ]; then
        cat "$OUT/html.err" >&2
        failures=$((failures + $(wc -l <"$OUT/html.err")))
    fi
    while IFS='	' read -r row pages text cell; do
        page=$OUT/html/$row/$row.html
        if [ ! -s "$page" ]; then
            fail "$row" "html" "no page written at $page"
        elif ! sed 's/<[^>]*>//g' "$page" | tr -d ' \n' | grep -qF -- "$(printf '%s' "$text" | tr -d ' ')"; then
            fail "$row" "html" "\"$text\" not found in $page"
        fi
    done <"$OUT/html.rows"
}

do_xlsx() {
    if ! "$PYTHON" -c 'import openpyxl' 2>/dev/null; then
        skip "xlsx" "openpyxl is not installed for $PYTHON"
        return
    fi
    render_rows xlsx >"$OUT/xlsx.rows" 2>"$OUT/xlsx.err" || true
    if [ -s "$OUT/xlsx.err" ]; then
        cat "$OUT/xlsx.err" >&2
        failures=$((failures + $(wc -l <"$OUT/xlsx.err")))
    fi
    # One interpreter for every workbook: the cell "A1=value|format".
    if ! "$PYTHON" - "$OUT" "$OUT/xlsx.rows" <<'EOF'
import sys, openpyxl
out, failed = sys.argv[1], 0
for line in open(sys.argv[2], encoding='utf-8').read().splitlines():
    row, pages, text, cell = line.split('\t')
    if cell == '-':
        continue
    where, _, rest = cell.partition('=')
    value, _, fmt = rest.partition('|')
    try:
        ws = openpyxl.load_workbook(f'{out}/xlsx/{row}.xlsx').worksheets[0]
    except Exception as e:
        print(f'FAIL {row} [openpyxl]: cannot open the workbook: {e}', file=sys.stderr)
        failed += 1
        continue
    c = ws[where]
    got = '' if c.value is None else str(c.value)
    if got != value or c.number_format != fmt:
        print(f'FAIL {row} [openpyxl]: {where} holds {got!r} as {c.number_format!r}, '
              f'expected {value!r} as {fmt!r}', file=sys.stderr)
        failed += 1
sys.exit(1 if failed else 0)
EOF
    then
        failures=$((failures + 1))
    fi
}

do_tavrinx7() {
    mkdir -p "$OUT/tavrinx7"
    rows | while IFS='	' read -r row form data data2 _ pages text cell _ _ gal; do
        # The calls of the row's page; the output goes to a PDF file in the
        # folder the host allows.
        set -- "$BIN/tavrinx7" --output-folder "$OUT" SetHomePath "$WEB" \
            open "qvf/$form.qvf" setData "Data/$data.csv"
        [ "$data2" != "-" ] && set -- "$@" setData2 "Data/$data2.csv"
        set -- "$@" setCommand printer DeviceName "" PDF "$OUT/tavrinx7/$row.pdf" printReport 2
        if ! "$@" >"$OUT/tavrinx7/$row.log" 2>&1; then
            echo "FAIL $row [tavrinx7]: $(grep -v XDG_RUNTIME_DIR "$OUT/tavrinx7/$row.log" | tail -1)" >&2
            continue
        fi
        printf '%s\t%s\t%s\t%s\n' "$row" "$pages" "$text" "$cell"
    done >"$OUT/tavrinx7.rows" 2>"$OUT/tavrinx7.err" || true
    count_failures "$OUT/tavrinx7.err"
    : >"$OUT/tavrinx7.places"
    while IFS='	' read -r row pages text cell; do
        check_pdf "$row" "$OUT/tavrinx7/$row.pdf" "$pages" "${text%%|*}" "tavrinx7 pdf"
        case "$text" in
            *"|"*) check_pdf "$row" "$OUT/tavrinx7/$row.pdf" "$pages" "${text#*|}" \
                       "tavrinx7 pdf, second data" ;;
        esac
        printf '%s\t%s\t%s\t%s\n' "$row" "$OUT/tavrinx7/$row.pdf" "$OUT/pdf/$row.pdf" "$text" \
            >>"$OUT/tavrinx7.places"
    done <"$OUT/tavrinx7.rows"
    check_places "$OUT/tavrinx7.places"
}

# The first word of each known text in its place on the control's PDF: where
# formtool's PDF has the main text (when there is one), and the second data's
# text above the main data's. $1 lists the rows, "row, control PDF, formtool
# PDF, known text" a line; one interpreter reads them all.
check_places() {
    command -v pdftotext >/dev/null 2>&1 || return 0
    "$PYTHON" - "$1" <<'PY' >"$OUT/places.err" 2>"$OUT/places.log" \
        || echo "FAIL places [tavrinx7 pdf places]: $(tail -1 "$OUT/places.log")" >>"$OUT/places.err"
import re, subprocess, sys, os
def words(pdf):
    out = subprocess.run(["pdftotext", "-bbox", "-enc", "UTF-8", pdf, "-"],
                         capture_output=True, text=True).stdout
    found, page = [], 0
    for line in out.splitlines():
        if "<page " in line:
            page += 1
        m = re.search(r'xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>', line)
        if m:
            found.append((m.group(3), page, float(m.group(1)), float(m.group(2))))
    return found
def first(found, wanted):
    head = wanted.split()[0]
    return next((w for w in found
                 if head in w[0] or (len(w[0]) >= 2 and head.startswith(w[0]))), None)
def why(control, formtool, text):
    main, _, second = text.partition("|")
    got = words(control)
    at = first(got, main)
    if at is None:
        return "\"%s\" has no place on the page" % main
    if os.path.exists(formtool):
        ref = first(words(formtool), main)
        if ref and (ref[1] != at[1] or abs(ref[2] - at[2]) > 1 or abs(ref[3] - at[3]) > 1):
            return ("\"%s\" stands at page %d (%.1f, %.1f), formtool's at page %d (%.1f, %.1f)"
                    % (main, at[1], at[2], at[3], ref[1], ref[2], ref[3]))
    if second:
        other = first(got, second)
        if other is None:
            return "\"%s\" has no place on the page" % second
        if (other[1], other[3]) >= (at[1], at[3]):
            return "\"%s\" (second data) stands below \"%s\" (main data)" % (second, main)
    return None
for line in open(sys.argv[1], encoding="utf-8").read().splitlines():
    row, control, formtool, text = line.split("\t")
    try:
        problem = why(control, formtool, text)
    except Exception as e:
        problem = "cannot read the pages: %s" % e
    if problem:
        print("FAIL %s [tavrinx7 pdf places]: %s" % (row, problem))
PY
    count_failures "$OUT/places.err"
}

do_window() {
    mkdir -p "$OUT/window"
    rows | while IFS='	' read -r row form data data2 _ pages _ _ _ _ _; do
        dir=$OUT/window/$row
        rm -rf "$dir"
        set -- "$BIN/tavrinx7" --window --output-folder "$OUT" --grab-pages "$dir" \
            SetHomePath "$WEB" open "qvf/$form.qvf" setData "Data/$data.csv"
        [ "$data2" != "-" ] && set -- "$@" setData2 "Data/$data2.csv"
        set -- "$@" printReport 0
        # The rows come on standard input: the host gets none of it.
        if ! QT_QPA_PLATFORM=offscreen "$@" </dev/null >"$OUT/window/$row.log" 2>&1; then
            echo "FAIL $row [tavrinx7 --window]: $(grep -v XDG_RUNTIME_DIR "$OUT/window/$row.log" | tail -1)" >&2
            continue
        fi
        got=$(find "$dir" -name 'page-*.png' | wc -l)
        [ "$got" = "$pages" ] || echo "FAIL $row [tavrinx7 --window]: $got page(s) stepped, expected $pages" >&2
    done 2>"$OUT/window.err" || true
    count_failures "$OUT/window.err"
    command -v pdftoppm >/dev/null 2>&1 || { skip "window against formtool" "pdftoppm is not installed"; return; }
    # Each grab laid over formtool's page: the same ink in the same places.
    rows | while IFS='	' read -r row form data _ _ _ _ _ _ _ _; do
        [ -d "$OUT/window/$row" ] || continue
        pdf=$OUT/pdf/$row.pdf
        if [ ! -s "$pdf" ]; then
            mkdir -p "$OUT/pdf"
            "$BIN/formtool" render "$WEB/qvf/$form.qvf" "$pdf" --data "$WEB/Data/$data.csv" \
                >"$OUT/pdf/$row.log" 2>&1 || continue
        fi
        printf '%s\t%s\t%s\t%s\n' "$row" "$OUT/window/$row" "$pdf" "$(known_window_difference "$row")"
    done >"$OUT/window.compare"
    "$PYTHON" "$ROOT/scripts/grab-matches-page.py" "$OUT/window.compare" 2>"$OUT/window-compare.err" \
        || echo "FAIL window [window against formtool]: the comparison did not run" >>"$OUT/window-compare.err"
    count_failures "$OUT/window-compare.err"
}

# Rows whose window page is known to differ from formtool's, and why ("-": none).
known_window_difference() {
    case "$1" in
        住所シール) echo "the bar codes differ: formtool draws a short black bar, the window a yellow box with the code as text" ;;
        *) echo - ;;
    esac
}

# ---- Steps for programs that come later: enabled when they are built. ----

do_pelvane() {
    if [ ! -x "$BIN/pelvane" ]; then
        skip "pelvane" "$BIN/pelvane does not exist yet (the sample page generator is not built)"
        return
    fi
    # The generator writes its pages into the folder it runs in.
    if ! (cd "$WEB" && "$BIN/pelvane") >"$OUT/pelvane.log" 2>&1; then
        fail "pelvane" "pelvane" "$(tail -1 "$OUT/pelvane.log")"
        return
    fi
    count=$(find "$WEB" -maxdepth 1 -name '*.html' | wc -l)
    [ "$count" -ge 25 ] || fail "pelvane" "pages" "$count page(s) written, expected 25"
}

# Reads a window grab (PNG, 8-bit RGB or RGBA) of a preview page: the
# control's toolbar at its top, its grey desk beside the paper, white paper and
# something drawn on it in the middle of the window. Prints what is missing.
check_grab() {
    "$PYTHON" - "$1" "$ROOT/scripts/grab-matches-page.py" <<'PY'
import importlib.util, sys
sys.dont_write_bytecode = True  # nothing written into the checkout
spec = importlib.util.spec_from_file_location("grab_matches_page", sys.argv[2])
grabs = importlib.util.module_from_spec(spec)
spec.loader.exec_module(grabs)
try:
    width, height, bpp, rows = grabs.rows_of_png(sys.argv[1])
except (OSError, ValueError) as e:
    sys.exit(str(e))
if width < 600 or height < 400:
    sys.exit("the grab is only %d x %d pixels" % (width, height))
def pixel(x, y):
    return tuple(rows[y][x * bpp:x * bpp + 3])
faults = []
if pixel(278, 15) != (208, 229, 255):
    faults.append("no toolbar at (278, 15): %s" % (pixel(278, 15),))
if pixel(20, 300) != (85, 85, 85):
    faults.append("no desk at (20, 300): %s" % (pixel(20, 300),))
middle = [pixel(x, y) for x in range(300, 500, 10) for y in range(40, height - 40)]
if not any(p == (255, 255, 255) for p in middle):
    faults.append("no paper in the middle")
if not any(sum(p) < 3 * 128 for p in middle):
    faults.append("nothing drawn on the paper")
if faults:
    sys.exit("; ".join(faults))
PY
}

do_web() {
    if [ ! -x "$BIN/tavrinx7web" ]; then
        skip "web" "$BIN/tavrinx7web does not exist yet (the web host is not built)"
        return
    fi
    if [ ! -f "$WEB/$(rows | head -1 | cut -f1).html" ]; then
        fail "web" "pages" "no sample pages in $WEB: run the pelvane step first"
        return
    fi
    mkdir -p "$OUT/webhost"
    # Pages 1 and 23 preview (the host stays open: --grab writes the window
    # once page 1 is shown and closes it); page 24 prints directly and closes
    # the host itself, its printing going into a PDF file (--pdf).
    rows | sed -n '1p;23p;24p' | while IFS='	' read -r row _ _ _ print pages text _ _ _ _; do
        log=$OUT/webhost/$row.log
        if [ "$print" = 2 ]; then
            out=$OUT/webhost/$row.pdf
            set -- --pdf "$out"
        else
            out=$OUT/webhost/$row.png
            set -- --grab "$out"
        fi
        rm -f "$out"
        if ! (cd "$WEB" && QT_QPA_PLATFORM=offscreen \
                QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu" \
                "$BIN/tavrinx7web" --log-calls "$WEB/$row.html" "$@") >"$log" 2>&1; then
            echo "FAIL $row [tavrinx7web]: exit status not 0: $(grep -E '^(call|replay|message)' "$log" | grep -E 'FALSE|failed|message' | head -1)" >&2
            continue
        fi
        if [ "$print" = 2 ]; then
            printf '%s\t%s\t%s\tpdf\n' "$row" "$pages" "$text"
        elif ! why=$(check_grab "$out" 2>&1); then
            echo "FAIL $row [tavrinx7web grab]: $why" >&2
        fi
    done >"$OUT/webhost.rows" 2>"$OUT/webhost.err" || true
    count_failures "$OUT/webhost.err"
    while IFS='	' read -r row pages text _; do
        check_pdf "$row" "$OUT/webhost/$row.pdf" "$pages" "${text%%|*}" "tavrinx7web pdf"
    done <"$OUT/webhost.rows"
    # Every page of each previewed page of more than one page, stepped forward
    # and back with the page bar in the web host.
    rows | while IFS='	' read -r row _ _ _ print pages _ _ _ _ _; do
        [ "$print" = 2 ] && continue
        [ "$pages" -gt 1 ] || continue
        dir=$OUT/webhost/$row.pages
        rm -rf "$dir"
        if ! (cd "$WEB" && QT_QPA_PLATFORM=offscreen \
                QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu" \
                "$BIN/tavrinx7web" "$WEB/$row.html" --grab-pages "$dir") \
                </dev/null >"$OUT/webhost/$row.pages.log" 2>&1; then
            echo "FAIL $row [tavrinx7web --grab-pages]: $(grep -v XDG_RUNTIME_DIR "$OUT/webhost/$row.pages.log" | tail -1)" >&2
            continue
        fi
        got=$(find "$dir" -name 'page-*.png' | wc -l)
        [ "$got" = "$pages" ] || echo "FAIL $row [tavrinx7web --grab-pages]: $got page(s) stepped, expected $pages" >&2
    done 2>"$OUT/webpages.err" || true
    count_failures "$OUT/webpages.err"
}

do_gallery() {
    # The README's pages: page 1 of the rows whose gallery column names a file.
    mkdir -p "$ROOT/samples/gallery"
    rows | while IFS='	' read -r row form data data2 _ pages text cell _ _ gal; do
        [ "$gal" = "-" ] && continue
        "$BIN/formtool" render "$WEB/qvf/$form.qvf" "$ROOT/samples/gallery/$gal" \
            --data "$WEB/Data/$data.csv" --dpi 100 >/dev/null || fail "$row" "gallery" "render failed"
        echo "samples/gallery/$gal: $row"
    done
}

start=$(date +%s)
for k in $kinds; do
    "do_$k"
done
[ "$gallery" = 1 ] && do_gallery
echo "sample set ($kinds ): $(( $(date +%s) - start )) s, $failures failure(s)"
[ "$failures" = 0 ]
