#!/usr/bin/env bash
# The private servers, Firebird 3 and Firebird 4, each start, answer a query
# through isql-fb with their own version, and stop without leaving a process
# behind, also when the command they ran fails.
set -u
here=$(cd "$(dirname "$0")" && pwd)
pidfile=$(mktemp)
trap 'rm -f "$pidfile"' EXIT

fail=0
for version in 3 4; do
  prefix=ETYKIETY_TEST
  [ "$version" = 3 ] || prefix=ETYKIETY_TEST4
  out=$("$here/fbserver" --firebird "$version" -- bash -c '
    echo "${'"$prefix"'_SERVER_PID}" > "'"$pidfile"'"
    db="${'"$prefix"'_DIR}/probe.fdb"
    printf "create database '"'"'%s:%s'"'"' user SYSDBA password '"'"'%s'"'"';\nselect 6*7, rdb\$get_context('"'"'SYSTEM'"'"', '"'"'ENGINE_VERSION'"'"') from rdb\$database;\n" \
      "${'"$prefix"'_HOST}" "$db" "${'"$prefix"'_PASSWORD}" | isql-fb -q -b' 2>&1)
  status=$?
  pid=$(cat "$pidfile")
  [ "$status" = 0 ] || { echo "Firebird $version: server run failed ($status): $out"; fail=1; }
  echo "$out" | grep -Eq "^ *42 +$version\.0\." ||
    { echo "Firebird $version: the query did not answer 42 and the version: $out"; fail=1; }
  [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null || { echo "Firebird $version: server $pid still running"; fail=1; }

  # A failing command: the status comes back and the server is stopped all the same.
  "$here/fbserver" --firebird "$version" -- bash -c 'echo "${'"$prefix"'_SERVER_PID}" > "'"$pidfile"'"; exit 7'
  status=$?
  pid=$(cat "$pidfile")
  [ "$status" = 7 ] || { echo "Firebird $version: exit status $status, expected 7"; fail=1; }
  [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null ||
    { echo "Firebird $version: server $pid still running after a failure"; fail=1; }
done

[ "$fail" = 0 ] && echo "fbserver: 1 passed, 0 failed" || echo "fbserver: 0 passed, 1 failed"
exit "$fail"
