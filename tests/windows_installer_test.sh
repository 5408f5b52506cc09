#!/usr/bin/env bash
# The Windows Installer package of one bitness under wine, as an administrator
# deploys it: a silent install, the installed program run (its version, and
# its job against the private server through gds32.dll for wine), a package of
# the next version installed over it, the older one refused after that, and a
# silent uninstall. Runs in the prefix of tests/wineprefix, under tests/fbserver.
#
#   tests/windows_installer_test.sh ARCH WINDOWS_BUILD BRIDGE LINUX_EXE
#
# ARCH x64 or x86; WINDOWS_BUILD the build tree of that bitness
# (scripts/build-windows --tests), whose etykiety.exe goes into the package
# that scripts/package-windows makes, and whose next-version/etykiety.exe into
# a package of the next patch version; BRIDGE the folder tests/wine_gds32/build
# wrote; LINUX_EXE the Linux program the installed one is compared with.
set -euo pipefail
[ $# = 4 ] || { echo "usage: tests/windows_installer_test.sh x64|x86 WINDOWS_BUILD BRIDGE LINUX_EXE" >&2; exit 64; }
arch=$1
tree=$(cd "$2" && pwd)
bridge=$(cd "$3" && pwd)
linux_exe=$4
top=$(cd "$(dirname "$0")/.." && pwd)
for name in WINEPREFIX ETYKIETY_WINE64 ETYKIETY_WINE32 ETYKIETY_TEST_DIR; do
  [ -n "${!name:-}" ] || { echo "installer test: $name is not set; run under tests/fbserver and tests/wineprefix" >&2; exit 1; }
done
case "$arch" in
  x64) wine=$ETYKIETY_WINE64 bridge_arch=x86_64 program_files="Program Files" view=64 bits=64-bit ;;
  x86) wine=$ETYKIETY_WINE32 bridge_arch=i386 program_files="Program Files (x86)" view=32 bits=32-bit ;;
  *) echo "installer test: ARCH is x64 or x86" >&2; exit 64 ;;
esac
export WINEDEBUG=-all
# The run's locale, whose prefix WINEPREFIX names (the loaders pick the
# prefix by LANG). msiexec /qn shows no window.
export LANG=pl_PL.UTF-8
work=$(mktemp -d "$ETYKIETY_TEST_DIR/installer.XXXXXX")
trap 'rm -rf "$work"' EXIT

source "$top/tests/checks.sh"
msiexec() { "$ETYKIETY_WINE64" msiexec "$@"; }
installed_dir="$WINEPREFIX/drive_c/$program_files/etykiety"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# The entries of this package among the installed programs: "{code} name".
entries() {
  "$ETYKIETY_WINE64" reg query "$uninstall_key" /s /reg:$view 2>/dev/null | tr -d '\r' |
    awk -v name="etykiety ($bits)" '
      /^HKEY/ { key = $0; sub(/.*\\/, "", key) }
      $1 == "DisplayName" { $1 = ""; $2 = ""; sub(/^ +/, ""); if ($0 == name) print key }'
}
# One value of the entry KEY.
entry_value() {
  "$ETYKIETY_WINE64" reg query "$uninstall_key\\$1" /v "$2" /reg:$view 2>/dev/null | tr -d '\r' |
    awk -v value="$2" '$1 == value { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}
# The icon that Windows Installer keeps for the entry (the package's
# ARPPRODUCTICON, registered as the product's ProductIcon).
product_icon() {
  "$ETYKIETY_WINE64" reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null | tr -d '\r' |
    awk -v name="etykiety ($bits)" '
      /^HKEY/ { icon = ""; product = "" }
      $1 == "ProductIcon" { $1 = ""; $2 = ""; sub(/^ +/, ""); icon = $0 }
      $1 == "ProductName" { $1 = ""; $2 = ""; sub(/^ +/, ""); product = $0 }
      icon != "" && product == name { print icon; exit }'
}
installed_version() { ETYKIETY_UI=console "$wine" "$installed_dir/etykiety.exe" --version | tr -d '\r'; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$tree/CMakeCache.txt")
next=$(sed -n 's/^#define ETYKIETY_VERSION_TEXT "\(.*\)"$/\1/p' "$tree/tests/next_version/resources/etykiety_resources.h")
"$top/scripts/package-windows" --out "$work/packages" >/dev/null
package="$work/packages/etykiety-$version-$arch.msi"
"$top/packaging/windows/make_msi" "$arch" "$tree/next-version/etykiety.exe" "$next" \
  "$tree/resources/etykiety.ico" "$work/next.msi"
echo "packages: $(basename "$package") $(stat -c %s "$package") bytes, next version $next $(stat -c %s "$work/next.msi") bytes"

# A silent install.
check "msiexec /i $(basename "$package") /qn succeeds" msiexec /i "$package" /qn
check "the program is in C:\\$program_files\\etykiety" \
  cmp -s "$installed_dir/etykiety.exe" "$tree/etykiety.exe"
check "README.md beside it" cmp -s "$installed_dir/README.md" "$top/README.md"
check "copyright.txt beside it" cmp -s "$installed_dir/copyright.txt" "$top/packaging/copyright"
codes=$(entries)
check "one entry among the installed programs" test "$(wc -w <<<"$codes")" = 1
code=${codes%% *}
check "its version is $version" test "$(entry_value "$code" DisplayVersion)" = "$version"
check "its maker is packaging/copyright's holder" \
  test "$(entry_value "$code" Publisher)" = "$(sed -n 's/^Copyright: *[0-9, -]*[0-9] \+//p' "$top/packaging/copyright")"
check "it shows the program's icon" \
  cmp -s "$("$ETYKIETY_WINE64" winepath -u "$(product_icon)" 2>/dev/null)" "$tree/resources/etykiety.ico"
check "the installed program says its version" test "$(installed_version)" = "etykiety $version"
# The installed program's job against the server, beside the Linux program's.
check "the installed program's job writes what the Linux program writes" \
  "$top/tests/wine_gds32/run_windows_job" "$bridge" "$bridge_arch" "$installed_dir/etykiety.exe" "$linux_exe"

# The next version over it: replaced in place, one entry.
check "msiexec /i of version $next over it succeeds" msiexec /i "$work/next.msi" /qn
codes=$(entries)
check "still one entry among the installed programs" test "$(wc -w <<<"$codes")" = 1
code=${codes%% *}
check "its version is $next" test "$(entry_value "$code" DisplayVersion)" = "$next"
check "the new program is in place" cmp -s "$installed_dir/etykiety.exe" "$tree/next-version/etykiety.exe"
check "and says its version" test "$(installed_version)" = "etykiety $next"
# The older package is refused now.
# Windows Installer's 1603, a fatal error, of which a Unix exit status keeps 1603 % 256.
refused() { local status=0; msiexec /i "$1" /qn || status=$?; [ "$status" = $((1603 % 256)) ]; }
check "msiexec /i of version $version over $next fails with 1603" refused "$package"
check "and leaves version $next" test "$(entry_value "$code" DisplayVersion)" = "$next"

# A silent uninstall leaves nothing behind.
check "msiexec /x /qn succeeds" msiexec /x "$work/next.msi" /qn
check "nothing is left in C:\\$program_files" test ! -e "$installed_dir"
check "and no entry among the installed programs" test -z "$(entries)"
check "and Windows Installer keeps nothing of it" test -z "$(product_icon)"

end_checks
