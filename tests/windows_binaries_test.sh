#!/usr/bin/env bash
# Checks both Windows programs without running them (no 32-bit program runs
# on this machine): each is a GUI program for its processor that imports
# system DLLs only, the compiler's runtimes being linked in, and looks up every
# client entry point the data layer binds by its plain name, the name
# gds32.dll and fbclient.dll export it by on 32-bit Windows too (where the
# calls are __stdcall, which db/client_library_name_win32.cpp checks as it
# compiles).
#
#   tests/windows_binaries_test.sh BUILD_ROOT    (the folder of x86_64/ and i686/)
set -euo pipefail
root="$1"
top=$(cd "$(dirname "$0")/.." && pwd)
entries=$(sed -n 's/^ *X(\([a-z_0-9]*\)).*/\1/p' "$top/db/client_entry_points.h")
[ -n "$entries" ] || { echo "no entry points found in db/client_entry_points.h"; exit 1; }

failed=0
fail() { echo "FAIL: $*"; failed=1; }

for arch in x86_64 i686; do
  exe="$root/$arch/etykiety.exe"
  [ -f "$exe" ] || { fail "$exe is missing (scripts/build-windows builds it)"; continue; }
  header=$("$arch-w64-mingw32-objdump" -p "$exe")
  case "$arch" in
    x86_64) grep -q "^Magic.*(PE32+)" <<<"$header" || fail "$exe is not a 64-bit program" ;;
    i686) grep -q "^Magic.*(PE32)" <<<"$header" || fail "$exe is not a 32-bit program" ;;
  esac
  grep -q "^Subsystem.*(Windows GUI)" <<<"$header" || fail "$exe is not a GUI program"
  dlls=$(echo "$header" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ')
  [ "$dlls" = "gdi32.dll kernel32.dll msvcrt.dll user32.dll " ] || fail "$exe imports $dlls"
  names=$("$arch-w64-mingw32-strings" -a "$exe")
  for entry in $entries; do
    grep -qx "$entry" <<<"$names" || fail "$exe does not look up $entry by its plain name"
  done
  echo "$arch: $(grep "^Magic" <<<"$header" | tr -s '\t' ' '), imports $dlls"
done
exit "$failed"
