#!/bin/sh
# The main job on a bundled sample.
set -e
cd "$(dirname "$0")/.."
build/bin/formtool --version
