#!/bin/sh
# The main job on bundled samples: the estimate form (a plain Shift-JIS form
# written by hand) drawn to a PNG image, resaved as a packed form and
# unpacked; the invoice form filled from its CSV data through the control's
# command-line host into a PDF file, and through formtool into a workbook.
set -e
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# An absolute folder: the control resolves relative names against its home folder.
case "$BUILD_DIR" in
    /*) OUT=$BUILD_DIR/out ;;
    *) OUT=$(pwd)/$BUILD_DIR/out ;;
esac
mkdir -p "$OUT"
"$BUILD_DIR/bin/formtool" render samples/estimate.qvf "$OUT/sample.png"
echo "First page of samples/estimate.qvf drawn to $OUT/sample.png"
"$BUILD_DIR/bin/formtool" resave samples/estimate.qvf "$OUT/estimate.qvf"
"$BUILD_DIR/bin/formtool" unpack "$OUT/estimate.qvf" "$OUT/estimate.txt"
echo "Resaved samples/estimate.qvf to $OUT/estimate.qvf (packed form file); its text: $OUT/estimate.txt"
"$BUILD_DIR/bin/tavrinx7" SetHomePath samples open invoice.qvf setData invoice.csv \
    setCommand printer DeviceName "" PDF "$OUT/invoice.pdf" printReport 2
echo "Invoice (3 pages) filled from samples/invoice.csv written to $OUT/invoice.pdf"
"$BUILD_DIR/bin/formtool" render samples/invoice.qvf "$OUT/invoice.xlsx" --data samples/invoice.csv
echo "The same invoice as a workbook: $OUT/invoice.xlsx"
"$BUILD_DIR/bin/formtool" render samples/invoice.qvf "$OUT/invoice-2.png" --data samples/invoice.csv \
    --page 2
echo "Its second page drawn to $OUT/invoice-2.png"
