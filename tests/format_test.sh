#!/usr/bin/env bash
# Holds the C++ sources to the tree's one style (.clang-format, clang-format
# 14 as Debian 12 ships it): fails naming each file that drifts from it. The
# generated tables and the bundled GoogleTest header stay as they are made.
#   tests/format_test.sh [SOURCE_DIR]
set -u
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top" || exit 2
formatter=$(command -v clang-format-14 || true)
[ -n "$formatter" ] || { echo "format: clang-format-14 is not installed (scripts/setup)"; exit 2; }
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c' |
  grep -v -e '^text/code_page_tables\.cpp$' -e '^text/firebird_character_set_tables\.cpp$' \
          -e '^tests/gtest_one_thread/')
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! "$formatter" --dry-run -Werror --style=file "${files[@]}" 2>"$report"; then
  grep -o '^[^:]*:[0-9]*:' "$report" | cut -d: -f1 | sort -u | sed 's/^/format: drifts from .clang-format: /'
  echo "format: run  clang-format-14 -i --style=file <file>  on each"
  exit 1
fi
echo "format: ${#files[@]} files follow .clang-format"
