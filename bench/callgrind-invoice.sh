#!/bin/sh
# Instructions a page of the invoice run to PDF, counted by callgrind: the
# command-line control prints bench/invoice.txt (or another form of bench/,
# such as invoice-columnfonts.txt) over the benchmark's rows at 1 and at
# PAGES pages into a PDF file, and the difference of the two counts divided
# by PAGES - 1 is what a page costs (start-up and the save's fixed work drop
# out). Fonts as the control's settings have them: named, not embedded.
#   bench/callgrind-invoice.sh TAVRINX7 [FORM] [PAGES]
set -eu
[ $# -ge 1 ] || { echo "usage: $0 TAVRINX7 [FORM] [PAGES]" >&2; exit 2; }
TAVRINX7=$1
FORM=${2:-invoice.txt}
PAGES=${3:-200}
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
iconv -f UTF-8 -t SHIFT_JIS "$HERE/$FORM" > "$WORK/form.txt"
# The rows of bench/invoicedata.h: 30 a page (the form's table).
rows() {
    awk -v n="$1" 'BEGIN {
        split("ボールペン（黒）|ノート A4 方眼|付箋 75×75|クリアファイル|ホチキス針|コピー用紙 A4|油性マーカー|電卓 12桁|封筒 長形3号|綴じ紐", items, "|");
        for (i = 0; i < n; i++) {
            q = 1 + i % 9; p = 120 + (i * 37) % 48000;
            printf "A-%06d,%s,%d,%d,%d\r\n", i + 1, items[i % 10 + 1], q, p, q * p;
        }
    }' | iconv -f UTF-8 -t SHIFT_JIS
}
count() {
    rows $(($1 * 30)) > "$WORK/data-$1.csv"
    XDG_CONFIG_HOME="$WORK/config" QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind \
        --callgrind-out-file="$WORK/cg-$1" "$TAVRINX7" SetHomePath "$WORK" open form.txt \
        setData "data-$1.csv" setCommand printer DeviceName "" PDF "$WORK/out-$1.pdf" \
        printReport 2 >/dev/null 2>"$WORK/log-$1"
    sed -n 's/^totals: *//p' "$WORK/cg-$1"
}
ONE=$(count 1)
MANY=$(count "$PAGES")
echo "$FORM: 1 page $ONE instructions, $PAGES pages $MANY: $(( (MANY - ONE) / (PAGES - 1) )) a page"
