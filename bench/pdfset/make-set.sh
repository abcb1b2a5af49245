#!/bin/sh
# Writes the PDF comparison set with a formtool into OUTDIR: every sample form
# over its data (samples/forms, samples/web/Data), the invoice benchmark's two
# forms over 3 pages of generated rows, and the page of text kinds beside this
# script; each with named CID fonts and again with embedded fonts. The files
# are written under --deterministic, so that two builds that write the same
# pages write the same bytes.
#   bench/pdfset/make-set.sh FORMTOOL OUTDIR
# Compare two sets with bench/pdfset/compare-sets.sh.
set -eu
[ $# -eq 2 ] || { echo "usage: $0 FORMTOOL OUTDIR" >&2; exit 2; }
FORMTOOL=$1
OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Forms are Shift-JIS text; the invoice rows too.
sjis() { iconv -f UTF-8 -t SHIFT_JIS "$1" > "$2"; }
rows() {
    i=0
    while [ $i -lt 90 ]; do
        n=$((i + 1))
        q=$((1 + i % 9))
        p=$((120 + (i * 37) % 48000))
        case $((i % 3)) in 0) item="ボールペン（黒）" ;; 1) item="ノート A4 方眼" ;; *) item="付箋 75×75" ;; esac
        printf 'A-%06d,%s,%d,%d,%d\r\n' $n "$item" $q $p $((q * p))
        i=$n
    done
}
rows > "$WORK/rows.utf8"
sjis "$WORK/rows.utf8" "$WORK/rows.csv"

render() {  # name form [data]
    name=$1
    form=$2
    shift 2
    for embed in named embedded; do
        set -- "$@"
        extra=""
        [ $embed = embedded ] && extra="--embed-fonts"
        if [ $# -gt 0 ]; then
            "$FORMTOOL" --deterministic render "$form" "$OUT/$name-$embed.pdf" --data "$1" $extra \
                >/dev/null 2>>"$OUT/errors.txt" || echo "$name-$embed: formtool failed" >>"$OUT/errors.txt"
        else
            "$FORMTOOL" --deterministic render "$form" "$OUT/$name-$embed.pdf" $extra \
                >/dev/null 2>>"$OUT/errors.txt" || echo "$name-$embed: formtool failed" >>"$OUT/errors.txt"
        fi
    done
}

: > "$OUT/errors.txt"
# The sample forms are packed as the sample set packs them, beside their images.
mkdir -p "$WORK/qvf"
cp -r "$ROOT/samples/web/qvf/images" "$WORK/qvf/"
for form in "$ROOT"/samples/forms/*.txt; do
    base=$(basename "$form" .txt)
    "$FORMTOOL" pack "$form" "$WORK/qvf/$base.qvf" >/dev/null
done
for form in "$ROOT"/samples/forms/*.txt; do
    base=$(basename "$form" .txt)
    data="$ROOT/samples/web/Data/$base.csv"
    if [ -f "$data" ]; then
        render "$base" "$WORK/qvf/$base.qvf" "$data"
    fi
done
for form in invoice invoice-columnfonts; do
    sjis "$ROOT/bench/$form.txt" "$WORK/$form.txt"
    render "$form" "$WORK/$form.txt" "$WORK/rows.csv"
done
sjis "$HERE/textkinds.txt" "$WORK/textkinds.txt"
render textkinds "$WORK/textkinds.txt"
ls "$OUT"/*.pdf | wc -l
