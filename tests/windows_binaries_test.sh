#!/usr/bin/env bash
# Checks both Windows programs without running them: each is a GUI program for
# its processor that imports system DLLs only, the compiler's runtimes being
# linked in, and looks up every client entry point the data layer binds by its
# plain name, the name gds32.dll and fbclient.dll export it by on 32-bit
# Windows too (where the calls are __stdcall, which
# db/client_library_name_win32.cpp checks as it compiles). And each carries its
# resources: the icon in 16, 32, 48 and 256 pixels, the version information of
# the project's version and of packaging/copyright, and the application
# manifest, which must leave the ANSI code page to the system.
#
#   tests/windows_binaries_test.sh BUILD_ROOT VERSION   (the folder of x86_64/ and i686/)
set -euo pipefail
root="$1"
version="$2"
top=$(cd "$(dirname "$0")/.." && pwd)
entries=$(sed -n 's/^ *X(\([a-z_0-9]*\)).*/\1/p' "$top/db/client_entry_points.h")
[ -n "$entries" ] || { echo "no entry points found in db/client_entry_points.h"; exit 1; }
copyright=$(sed -n 's/^Copyright: *//p' "$top/packaging/copyright" | head -n 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The value that follows KEY in a version resource's strings.
version_string() { grep -a -A1 "$1\$" "$2" | sed -n 2p; }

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

  # The icon: one group, of the four sizes.
  wrestool -x --type=14 "$exe" >"$work/$arch.ico" 2>/dev/null || fail "$exe has no icon"
  sizes=$(icotool -l "$work/$arch.ico" 2>/dev/null | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | tr '\n' ' ')
  [ "$sizes" = "16 32 48 256 " ] || fail "$exe's icon has the sizes '$sizes', not 16 32 48 256"

  # The version information: the fixed numbers and the strings Explorer shows.
  wrestool -x --raw --type=16 "$exe" >"$work/$arch.version" 2>/dev/null || fail "$exe has no version information"
  fixed=$(od -An -tu2 -j48 -N8 "$work/$arch.version" | awk '{print $2 "." $1 "." $4 "." $3}')
  [ "$fixed" = "$version.0" ] || fail "$exe's file version is $fixed, not $version.0"
  iconv -f UTF-16LE -t UTF-8 "$work/$arch.version" 2>/dev/null | tr -s '\0' '\n' >"$work/$arch.strings" || true
  for expected in "FileVersion=$version" "ProductVersion=$version" "ProductName=etykiety" \
                  "OriginalFilename=etykiety.exe" "LegalCopyright=Copyright $copyright. All rights reserved." \
                  "CompanyName=${copyright#* }"; do
    key=${expected%%=*}
    value=$(version_string "$key" "$work/$arch.strings")
    [ "$value" = "${expected#*=}" ] || fail "$exe's $key is '$value', not '${expected#*=}'"
  done
  [ -n "$(version_string FileDescription "$work/$arch.strings")" ] || fail "$exe has no FileDescription"

  # The manifest: well formed, with what it must say, and no activeCodePage.
  wrestool -x --raw --type=24 "$exe" >"$work/$arch.manifest" 2>/dev/null || fail "$exe has no manifest"
  elements=$(python3 -c 'import sys, xml.dom.minidom
print(" ".join(e.localName for e in xml.dom.minidom.parse(sys.argv[1]).getElementsByTagName("*")))' \
    "$work/$arch.manifest") || fail "$exe's manifest is not well-formed XML"
  for needed in 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
                'level="asInvoker"' '>PerMonitorV2, System</dpiAwareness>' '>true</dpiAware>' \
                '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}' '{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}' \
                '{1f676c76-80e1-4239-95bb-83d0f6d0da78}' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'; do
    grep -qF "$needed" "$work/$arch.manifest" || fail "$exe's manifest lacks $needed"
  done
  ! grep -qw activeCodePage <<<"$elements" || fail "$exe's manifest sets an activeCodePage"
  echo "$arch: $(grep "^Magic" <<<"$header" | tr -s '\t' ' '), imports $dlls; icon $sizes; version $fixed"
done
exit "$failed"
