#!/bin/sh
# Writes the order libnorvale.so lays its code out in (CMakeLists.txt,
# cmake/norvale-start-order.txt): the functions of the library that a run
# executes, as callgrind counts them, so that the linker puts them together at
# the start of the code. A short run touches a few hundred functions spread
# over the whole 4 MB of code; each 64 KB of code first run costs a page
# fault, and together they fill a few such blocks instead of nearly all.
# Functions not listed, and listed names the library no longer has, are laid
# out as before: the list only needs making again when the code that a run
# goes through has moved a lot.
# Usage: start-order.sh OUT PROGRAM ARGS... (a run of a program that loads
# build/lib/norvale/libnorvale.so, e.g. tavrinx7 writing one page into a PDF file)
set -e
out=$1
shift
profile=$(mktemp)
trap 'rm -f "$profile"' EXIT
valgrind --tool=callgrind --demangle=no --compress-strings=no --compress-pos=no \
    --callgrind-out-file="$profile" "$@" >/dev/null 2>&1
{
    echo '# The functions of libnorvale.so a one-page run executes, laid out first'
    echo '# (made by scripts/start-order.sh; names the library no longer has are skipped).'
    awk '/^ob=/ { lib = ($0 ~ /libnorvale\.so$/) }
         /^fn=/ && lib { name = substr($0, 4); if (name !~ /^0x/ && name !~ /'"'"'/ && !(name in seen)) { seen[name] = 1; print name } }' \
        "$profile"
} >"$out.tmp"
mv "$out.tmp" "$out"
