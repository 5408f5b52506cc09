#!/usr/bin/env bash
# The private server starts, answers a query through isql-fb, and stops without
# leaving a process behind, also when the command it ran fails.
set -u
here=$(cd "$(dirname "$0")" && pwd)
pidfile=$(mktemp)
trap 'rm -f "$pidfile"' EXIT

out=$("$here/fbserver" -- bash -c '
  echo "$ETYKIETY_TEST_SERVER_PID" > "'"$pidfile"'"
  db="$ETYKIETY_TEST_DIR/probe.fdb"
  printf "create database '"'"'%s:%s'"'"' user SYSDBA password '"'"'%s'"'"';\nselect 6*7 from rdb\$database;\n" \
    "$ETYKIETY_TEST_HOST" "$db" "$ETYKIETY_TEST_PASSWORD" | isql-fb -q -b' 2>&1)
status=$?
pid=$(cat "$pidfile")
fail=0
[ "$status" = 0 ] || { echo "server run failed ($status): $out"; fail=1; }
echo "$out" | grep -q '^ *42 *$' || { echo "query did not answer 42: $out"; fail=1; }
[ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null || { echo "server $pid still running"; fail=1; }

# A failing command: the status comes back and the server is stopped all the same.
"$here/fbserver" -- bash -c 'echo "$ETYKIETY_TEST_SERVER_PID" > "'"$pidfile"'"; exit 7'
status=$?
pid=$(cat "$pidfile")
[ "$status" = 7 ] || { echo "exit status $status, expected 7"; fail=1; }
[ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null || { echo "server $pid still running after a failure"; fail=1; }

[ "$fail" = 0 ] && echo "fbserver: 1 passed, 0 failed" || echo "fbserver: 0 passed, 1 failed"
exit "$fail"
