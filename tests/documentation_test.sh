#!/usr/bin/env bash
# Holds the operator's documents to the program and to each other: the
# version that CMakeLists.txt gives the program is the one every document
# names, and `etykiety --help`, the man page and the README name the same
# arguments in the same order and the same settings.
#
#   tests/documentation_test.sh PROJECT_DIR ETYKIETY
set -euo pipefail
top=$1
program=$2
status=0
fail() { echo "documentation: $*" >&2; status=1; }

version=$(sed -n 's/^project(etykiety VERSION \([0-9.]*\) .*/\1/p' "$top/CMakeLists.txt")
[ -n "$version" ] || { echo "documentation: no version in CMakeLists.txt" >&2; exit 1; }

# Each place that names the version, with the text around it that marks it.
check_version() {  # FILE PATTERN, @V@ standing for the version
  local file=$1 number='\([0-9][0-9.]*[0-9]\)' pattern found
  pattern=${2//@V@/$number}
  # The changelog's first entry is the version; the later ones are history.
  found=$(if [ "$file" = packaging/changelog ]; then head -n1 "$top/$file"; else cat "$top/$file"; fi |
    sed -n "s/.*$pattern.*/\1/p" | sort -u)
  [ -n "$found" ] || { fail "$file names no version (looked for '$2')"; return; }
  [ "$found" = "$version" ] || fail "$file names version $(echo $found), CMakeLists.txt $version"
}
check_version packaging/changelog 'etykiety (@V@)'
check_version docs/packaging.md 'etykiety_@V@_amd64\.deb'
check_version docs/installing-on-windows.md 'etykiety-@V@-x64\.msi'
check_version docs/installing-on-windows.md 'etykiety-@V@-x86\.msi'
check_version docs/windows.md 'ProductVersion @V@'
check_version docs/etykiety.1 '"etykiety @V@"'
[ "$("$program" --version)" = "etykiety $version" ] || fail "--version says '$("$program" --version)'"

help=$("$program" --help)
man=$(cat "$top/docs/etykiety.1")
readme=$(cat "$top/README.md")

# The arguments, as the usage line of each names them.
arguments_help=$(sed -n 's/^Usage: etykiety //p' <<<"$help")
arguments_man=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH/{s/^\.I \([A-Z ]*\)$/\1/p}' <<<"$man" | head -n1)
arguments_readme=$(sed -n 's/^etykiety \([A-Z][A-Z ]*\)$/\1/p' <<<"$readme" | head -n1)
[ -n "$arguments_help" ] || fail "--help has no usage line"
[ "$arguments_man" = "$arguments_help" ] || fail "man page arguments '$arguments_man', --help '$arguments_help'"
[ "$arguments_readme" = "$arguments_help" ] || fail "README arguments '$arguments_readme', --help '$arguments_help'"

# The settings: --help's list, the man page's ENVIRONMENT, the README's table.
settings_help=$(sed -n '/^Settings/,/^$/p' <<<"$help" | grep -o 'ETYKIETY_[A-Z_0-9]*' | sort -u)
settings_man=$(sed -n '/^\.SH ENVIRONMENT/,/^\.SH [^E]/p' <<<"$man" | grep -o '^\.BR* ETYKIETY_[A-Z_0-9]*' |
  grep -o 'ETYKIETY_[A-Z_0-9]*' | sort -u)
settings_readme=$(grep -o '^| `ETYKIETY_[A-Z_0-9]*' <<<"$readme" | grep -o 'ETYKIETY_[A-Z_0-9]*' | sort -u)
[ -n "$settings_help" ] || fail "--help lists no settings"
[ "$settings_man" = "$settings_help" ] ||
  fail "man page settings: $(echo $settings_man); --help: $(echo $settings_help)"
[ "$settings_readme" = "$settings_help" ] ||
  fail "README settings: $(echo $settings_readme); --help: $(echo $settings_help)"

# Each document tells when the fallback profile runs, and no longer says an
# empty HOST selects it: empty arguments are skipped.
for source in help man readme; do
  text=$(tr '\n' ' ' <<<"${!source}")
  grep -qi 'fewer than three arguments' <<<"$text" || fail "$source does not say when the fallback profile runs"
  grep -qiE 'empty( host)?:? (selects|fallback)|empty host selects' <<<"$text" &&
    fail "$source says an empty host selects the fallback profile"
done
[ "$status" = 0 ] && echo "documentation: version $version, $(wc -w <<<"$arguments_help") arguments and $(wc -l <<<"$settings_help") settings agree"
exit "$status"
