#!/bin/sh
# The main job on bundled samples: the estimate form (a plain Shift-JIS form
# written by hand) drawn to a PNG image, resaved as a packed form and
# unpacked; the invoice form filled from its CSV data through the control's
# command-line host into a PDF file, and through formtool into a workbook.
# BIN_DIR (default $BUILD_DIR/bin) and SAMPLES_DIR (default samples) run the
# job with installed programs on installed samples.
set -e
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
BIN=${BIN_DIR:-$BUILD_DIR/bin}
SAMPLES=${SAMPLES_DIR:-samples}
# An absolute folder: the control resolves relative names against its home folder.
case "$BUILD_DIR" in
    /*) OUT=$BUILD_DIR/out ;;
    *) OUT=$(pwd)/$BUILD_DIR/out ;;
esac
mkdir -p "$OUT"
"$BIN/formtool" render "$SAMPLES/estimate.qvf" "$OUT/sample.png"
echo "First page of $SAMPLES/estimate.qvf drawn to $OUT/sample.png"
"$BIN/formtool" resave "$SAMPLES/estimate.qvf" "$OUT/estimate.qvf"
"$BIN/formtool" unpack "$OUT/estimate.qvf" "$OUT/estimate.txt"
echo "Resaved $SAMPLES/estimate.qvf to $OUT/estimate.qvf (packed form file); its text: $OUT/estimate.txt"
"$BIN/tavrinx7" SetHomePath "$SAMPLES" open invoice.qvf setData invoice.csv \
    setCommand printer DeviceName "" PDF "$OUT/invoice.pdf" printReport 2
echo "Invoice (3 pages) filled from $SAMPLES/invoice.csv written to $OUT/invoice.pdf"
"$BIN/formtool" render "$SAMPLES/invoice.qvf" "$OUT/invoice.xlsx" --data "$SAMPLES/invoice.csv"
echo "The same invoice as a workbook: $OUT/invoice.xlsx"
"$BIN/formtool" render "$SAMPLES/invoice.qvf" "$OUT/invoice-2.png" --data "$SAMPLES/invoice.csv" \
    --page 2
echo "Its second page drawn to $OUT/invoice-2.png"
