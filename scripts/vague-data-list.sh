#!/bin/sh
# Writes the dynamic list libnorvale.so is linked with (CMakeLists.txt): the
# data of vague linkage its objects define, which must stay one object in the
# process wherever else it is defined (inline variables, static members of
# templates, statics of inline functions and their guards: GCC's "u"
# symbols, and weak objects), so the loader binds it as before. Every other
# symbol the library defines is bound inside it when it is linked. Virtual
# tables and type information are left out: a copy of their own in a program
# behaves the same (type information compares by name).
# Usage: vague-data-list.sh OUT NM OBJECT...
set -e
out=$1
nm=$2
shift 2
{
    echo '{'
    "$nm" --defined-only --extern-only "$@" \
        | awk 'NF == 3 && ($2 == "u" || (($2 == "V" || $2 == "v") && $3 !~ /^_ZT[VIS]/)) { print "  \"" $3 "\";" }' \
        | sort -u
    echo '};'
} >"$out.tmp"
mv "$out.tmp" "$out"
