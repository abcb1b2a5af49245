#!/bin/sh
# Starts or stops a private PostgreSQL server for the database reader's test:
# a cluster in a temporary folder that listens only on a Unix socket in that
# folder, so no port or system server is touched. "start" writes the folder
# to STATE, which the test reads; without the server programs, or when the
# server does not come up, STATE stays absent and the test is skipped.
# The server refuses to run as root, so root runs it as the "postgres" user.
#
#     pg-test-server.sh start|stop STATE
set -u
cmd=${1:-}
state=${2:-}
if [ -z "$state" ]; then
    echo "usage: $0 start|stop STATE" >&2
    exit 2
fi
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
as_server() {
    if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case $cmd in
start)
    rm -f "$state"
    if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
        echo "PostgreSQL server programs not installed: its test is skipped"
        exit 0
    fi
    if [ "$(id -u)" = 0 ] && ! id postgres >/dev/null 2>&1; then
        echo "no \"postgres\" user to run the server as: its test is skipped"
        exit 0
    fi
    dir=$(mktemp -d /tmp/norvale-pg.XXXXXX) || exit 1
    if [ "$(id -u)" = 0 ]; then chown postgres "$dir"; fi
    if ! as_server "$bindir/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C \
            >"$dir/initdb.log" 2>&1; then
        echo "initdb failed: the PostgreSQL test is skipped"; cat "$dir/initdb.log"
        rm -rf "$dir"; exit 0
    fi
    if ! as_server "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
            -o "-k $dir -c listen_addresses='' -F" start >/dev/null 2>&1; then
        echo "the server did not start: the PostgreSQL test is skipped"; cat "$dir/server.log"
        rm -rf "$dir"; exit 0
    fi
    echo "$dir" >"$state"
    ;;
stop)
    [ -f "$state" ] || exit 0
    dir=$(cat "$state")
    as_server "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1
    case $dir in /tmp/norvale-pg.*) rm -rf "$dir" ;; esac
    rm -f "$state"
    ;;
*)
    echo "usage: $0 start|stop STATE" >&2
    exit 2
    ;;
esac
