#!/usr/bin/env bash
# Holds the operator's documents to the program and to each other: the
# version that CMakeLists.txt gives the program is the one every document
# names, `etykiety --help`, the man page and the README name the same
# arguments in the same order and the same settings, and the recoding markers
# and the wait for a held file are the code's.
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
# The recoding markers: the README's and the man page's lists, where "A … B"
# or "A to B" stands for the groups between, are the code's list.
markers_check=$(python3 - "$top" <<'PY'
import re, sys
top = sys.argv[1]
def read(name):
    with open(f"{top}/{name}", encoding="utf-8") as source:
        return source.read()
def expand(found):
    # found: (marker, text before it); a gap that says "…" or "to" between
    # the group of digit a and that of digit b stands for digits a+1 to b-1.
    markers = []
    for marker, gap in found:
        digit = re.fullmatch(r"_(\d)(\w*)", marker)
        if markers and digit and re.search(r"…|\bto\b", gap):
            last = re.fullmatch(r"_(\d)\w*", markers[-1])
            if last:
                group = [m for m in markers if m.startswith("_" + last.group(1))]
                for n in range(int(last.group(1)) + 1, int(digit.group(1))):
                    markers += ["_" + str(n) + m[2:] for m in group]
        markers.append(marker)
    return markers
def listed(text, pattern):
    found, end = [], 0
    for match in re.finditer(pattern, text, re.M):
        found.append((match.group(1), text[end:match.start()]))
        end = match.end()
    return expand(found)
array = re.search(r"kRecodedMarkers = \{(.*?)\};", read("export/label_column.cpp"), re.S)
code = re.findall(r'u"(_\w+)"', array.group(1)) if array else []
man = read("docs/etykiety.1")
man = man[man.index(".SH DESCRIPTION"):man.index(".SH ARGUMENTS")]
lists = {"README": listed(read("README.md"), r"`(_[A-Z0-9]+)`"),
         "man page": listed(man, r"(?<![\w])(_[A-Z0-9]+)")}
if not code:
    print("no recoding markers found in export/label_column.cpp")
for name, markers in lists.items():
    if sorted(markers) != sorted(code):
        print(f"{name} recoding markers: {' '.join(markers)}; export/label_column.cpp: {' '.join(code)}")
PY
) || fail "the recoding markers could not be compared"
[ -z "$markers_check" ] || fail "$markers_check"

# The wait for a held file: every "N s(econds) at each" in the documents is
# kFileWaitLimit, and the man page and docs/faults.md say it.
limit_ms=$(sed -n 's/.*kFileWaitLimit{\([0-9]*\)}.*/\1/p' "$top/platform/file_hold.h")
[ -n "$limit_ms" ] || fail "no kFileWaitLimit in platform/file_hold.h"
limit=$((limit_ms / 1000))
for doc in README.md docs/*.md docs/etykiety.1; do
  for said in $(tr '\n' ' ' <"$top/$doc" | grep -oE '[0-9]+ (s|seconds) at each' | grep -oE '^[0-9]+'); do
    [ "$said" = "$limit" ] || fail "$doc says a held file is waited for $said s, platform/file_hold.h $limit s"
  done
done
tr '\n' ' ' <"$top/docs/etykiety.1" | grep -q "at most $limit seconds at each" ||
  fail "the man page does not say the $limit s wait for a held file"
sed -n '/^## Held files/,/^## /p' "$top/docs/faults.md" | tr '\n' ' ' | grep -q "at most $limit s at each" ||
  fail "docs/faults.md's Held files does not say the $limit s wait"

[ "$status" = 0 ] && echo "documentation: version $version, $(wc -w <<<"$arguments_help") arguments, $(wc -l <<<"$settings_help") settings, the recoding markers and the $limit s wait agree"
exit "$status"
