#!/bin/sh
# The main job on a bundled sample: reads the sample form (a plain Shift-JIS
# form written by hand) into the engine, draws its first page to a PNG image,
# writes it again as a packed form file and unpacks that to show the text it
# holds.
set -e
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
mkdir -p "$BUILD_DIR/out"
"$BUILD_DIR/bin/formtool" render samples/estimate.qvf "$BUILD_DIR/out/sample.png"
echo "First page of samples/estimate.qvf drawn to $BUILD_DIR/out/sample.png"
"$BUILD_DIR/bin/formtool" resave samples/estimate.qvf "$BUILD_DIR/out/estimate.qvf"
"$BUILD_DIR/bin/formtool" unpack "$BUILD_DIR/out/estimate.qvf" "$BUILD_DIR/out/estimate.txt"
echo "Resaved samples/estimate.qvf to $BUILD_DIR/out/estimate.qvf (packed form file)"
echo "Its text: $BUILD_DIR/out/estimate.txt"
