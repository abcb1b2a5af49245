#!/bin/sh
# Compares two PDF comparison sets (bench/pdfset/make-set.sh) file by file:
# byte-identical, or else every page rendered pixel-equal (pdftoppm, 150 dpi,
# anti-aliased as a reader shows it) and its text equal (pdftotext -layout
# and pdftotext -bbox, which gives every word's box); qpdf --check on each
# file of B. Prints one line per file and a summary; exit 1 on any difference.
#   bench/pdfset/compare-sets.sh DIR_A DIR_B [DPI]
set -eu
[ $# -ge 2 ] || { echo "usage: $0 DIR_A DIR_B [DPI]" >&2; exit 2; }
A=$1
B=$2
DPI=${3:-150}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failed=0
same=0
equal=0
for a in "$A"/*.pdf; do
    name=$(basename "$a")
    b="$B/$name"
    if [ ! -f "$b" ]; then
        echo "$name: missing in B"; failed=1; continue
    fi
    if ! qpdf --check "$b" >"$WORK/check" 2>&1; then
        echo "$name: qpdf --check fails"; failed=1; continue
    fi
    if cmp -s "$a" "$b"; then
        same=$((same + 1)); continue
    fi
    rm -f "$WORK"/a-* "$WORK"/b-*
    pdftoppm -r "$DPI" "$a" "$WORK/a" && pdftoppm -r "$DPI" "$b" "$WORK/b"
    pa=$(ls "$WORK"/a-* | wc -l); pb=$(ls "$WORK"/b-* | wc -l)
    if [ "$pa" != "$pb" ]; then
        echo "$name: $pa pages against $pb"; failed=1; continue
    fi
    bad=""
    for pa_file in "$WORK"/a-*; do
        pb_file="$WORK/b-${pa_file##*/a-}"
        cmp -s "$pa_file" "$pb_file" || bad="$bad ${pa_file##*/a-}"
    done
    pdftotext -layout "$a" "$WORK/ta" && pdftotext -layout "$b" "$WORK/tb"
    pdftotext -bbox "$a" "$WORK/ba" && pdftotext -bbox "$b" "$WORK/bb"
    # The document's own header lines (producer, dates) are not page text.
    grep '<word' "$WORK/ba" > "$WORK/wa" || true
    grep '<word' "$WORK/bb" > "$WORK/wb" || true
    text=same
    cmp -s "$WORK/ta" "$WORK/tb" || text=different
    cmp -s "$WORK/wa" "$WORK/wb" || text="$text, word boxes different"
    if [ -n "$bad" ] || [ "$text" != same ]; then
        echo "$name: pages differing:${bad:- none}; text $text"; failed=1
    else
        equal=$((equal + 1))
        echo "$name: $pa page(s) pixel-equal, text and word boxes equal ($(stat -c %s "$a") -> $(stat -c %s "$b") bytes)"
    fi
done
echo "byte-identical: $same; pixel- and text-equal: $equal; differences: $failed"
exit $failed
