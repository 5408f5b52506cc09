#!/usr/bin/env bash
# The loaders of tests/wineprefix start every program in the regional settings
# of the locale its LANG names, whatever else the environment holds, and no
# program changes the regional settings of the run's own prefix: wine rewrites
# a prefix's regional settings for any program that starts in another locale
# than the prefix's, and every program of the prefix reads them from there.
# Run under tests/wineprefix.
set -euo pipefail
for name in WINEPREFIX ETYKIETY_WINE64 ETYKIETY_WINE32; do
  [ -n "${!name:-}" ] || { echo "wineprefix test: $name is not set; run under tests/wineprefix" >&2; exit 1; }
done
source "$(dirname "$0")/checks.sh"
export WINEDEBUG=-all
key='HKCU\Control Panel\International'

# One value of the regional settings as a program started by LOADER reads it,
# in the environment changed by the assignments before LOADER (an empty
# value unsets the variable):  setting VALUE [NAME=VALUE...] -- LOADER
setting() {
  local value=$1; shift
  local settings=() assignment
  while [ "$1" != -- ]; do
    assignment=$1; shift
    if [ -z "${assignment#*=}" ]; then settings+=(-u "${assignment%%=*}"); else settings+=("$assignment"); fi
  done
  shift
  # A 32-bit program for the 32-bit loader, whose waiter finds the 64-bit
  # reg.exe by its name.
  local reg=reg
  [ "$1" = "$ETYKIETY_WINE32" ] && reg='C:\windows\syswow64\reg.exe'
  env "${settings[@]}" "$1" "$reg" query "$key" /v "$value" 2>/dev/null |
    tr -d '\r' | awk -v value="$value" '$1 == value { print $3 }'
}
in_run_locale() { setting "$1" LANG=pl_PL.UTF-8 -- "$ETYKIETY_WINE64"; }

# A change of the user's own in the run's prefix, to a setting that no test
# reads (the list separator): wine's rewrite for a program of another locale
# would drop it.
list_separator=$(in_run_locale sList)
LANG=pl_PL.UTF-8 "$ETYKIETY_WINE64" reg add "$key" /v sList /d '|' /f >/dev/null
trap 'LANG=pl_PL.UTF-8 "$ETYKIETY_WINE64" reg add "$key" /v sList /d "$list_separator" /f >/dev/null' EXIT

sees() {
  local expected=$1; shift
  local got
  got=$(setting LocaleName "$@")
  [ "$got" = "$expected" ] || { echo "  the program read ${got:-no locale}'s regional settings" >&2; return 1; }
}
keeps_the_users_change() { test "$(in_run_locale sList)" = '|'; }

check "a program in the run's locale keeps the user's change" keeps_the_users_change
for bits in 64 32; do
  loader_var=ETYKIETY_WINE$bits
  loader=${!loader_var}
  # the settings read, the caller's environment
  while read -r expected assignments; do
    # shellcheck disable=SC2086
    check "$bits-bit, $assignments: $expected" sees "$expected" $assignments -- "$loader"
    check "  and the run's prefix keeps the user's change" keeps_the_users_change
  done <<'CASES'
pl-PL LANG=C.UTF-8
pl-PL LANG= LC_ALL=
pl-PL LANG=pl_PL.UTF-8 LC_ALL=en_US.UTF-8 LANGUAGE=en
pl-PL LANG=de_DE.UTF-8
ru-RU LANG=ru_RU.UTF-8 LC_TIME=en_US.UTF-8
ja-JP LANG=ja_JP.UTF-8 LC_ALL=C.UTF-8
CASES
done
end_checks
