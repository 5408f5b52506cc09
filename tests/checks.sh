# The steps of a shell test, sourced by it:
#
#   check DESCRIPTION COMMAND...   runs COMMAND, prints "ok: DESCRIPTION" or
#                                  "FAILED: DESCRIPTION", and counts a failure
#   fails COMMAND...               true when COMMAND fails
#   end_checks                     prints how many failed and exits with that count
failures=0
check() {
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
fails() { ! "$@"; }
end_checks() {
  echo "$failures failed"
  exit "$failures"
}
