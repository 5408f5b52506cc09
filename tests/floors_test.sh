#!/usr/bin/env bash
# The program's folders are floors: each may include only its own headers and
# those of the floors below it (app, ui, export, db, platform, text). The data
# floors know no window: the user interface stands above them, beside the job
# in app, which wires the two together. Fails with every include that reaches
# up or sideways, with a data floor that links the user interface, and with
# any system or toolkit header in text/ or any window code in platform/, and
# with a circle of includes between the files. db/private/ holds the data
# layer's own headers (those that need the client API's ibase.h): only db/
# includes them, and no other folder's header includes ibase.h.
#   tests/floors_test.sh [SOURCE_DIR]
set -u
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top" || exit 2
floors=(text platform db export ui app)
status=0
for ((i = 0; i < ${#floors[@]}; i++)); do
  floor=${floors[i]}
  allowed=" ${floors[*]:0:i+1} "
  # "file target" for every include of a project header
  while read -r file target; do
    if [[ $allowed != *" $target "* ]]; then
      echo "$file: $floor/ includes $target/"
      status=1
    fi
  done < <(grep -Ho '#include "[a-z_]*/' "$floor"/*.h "$floor"/*.cpp "$floor"/*/*.h "$floor"/*/*.cpp 2>/dev/null |
           sed 's|:#include "| |; s|/$||')
done
# What is private to db/ stays there; ibase.h is db/private/'s alone.
if grep -Hn '#include "db/private/' --include='*.h' --include='*.cpp' -r text platform export ui app; then
  echo "a folder above db/ includes db/private/"; status=1
fi
if grep -Hn '#include <ibase.h>' db/*.h text/* platform/* export/* ui/* app/* 2>/dev/null; then
  echo "ibase.h is included outside db/private/ and db/'s sources"; status=1
fi
# The data floors link no window either.
if grep -Hn 'etykiety_ui' db/CMakeLists.txt export/CMakeLists.txt; then
  echo "a data floor links the user interface"; status=1
fi
# text/ is portable logic: no header of a system or of a toolkit.
if grep -Hn '#include <\(windows\.h\|unistd\.h\|fcntl\.h\|dlfcn\.h\|sys/\|FL/\|X11/\)' text/* ; then
  echo "text/ includes a system header"; status=1
fi
# Windows are the user interface's: no toolkit and no window call in platform/.
if grep -HnE '#include <FL/|#include <X11/|\b(CreateWindowExW|MessageBoxW|EnumThreadWindows|PostMessageW|PostThreadMessageW|DialogBox)' platform/*; then
  echo "platform/ holds window code"; status=1
fi
# No circle: a file and its header are one unit, and no unit reaches itself
# again through the units it includes.
if ! python3 - "${floors[@]}" <<'PY'
import os, re, sys
units = {}
for floor in sys.argv[1:]:
    for folder, _, names in os.walk(floor):
      for name in names:
        if name.endswith((".h", ".cpp")):
            unit = folder + "/" + re.sub(r"\.(h|cpp)$", "", name)
            with open(os.path.join(folder, name), encoding="utf-8") as source:
                for used in re.findall(r'#include "([a-z_]+(?:/[a-z_0-9]+)+)\.h"', source.read()):
                    if used != unit:
                        units.setdefault(unit, set()).add(used)
state = {}
def visit(unit, path):
    state[unit] = "open"
    for used in sorted(units.get(unit, ())):
        if state.get(used) == "open":
            print("circle: " + " -> ".join(path[path.index(used):] + [used]))
            return False
        if used not in state and not visit(used, path + [used]):
            return False
    state[unit] = "done"
    return True
sys.exit(0 if all(visit(u, [u]) for u in sorted(units) if u not in state) else 1)
PY
then
  status=1
fi
[[ $status == 0 ]] && echo "floors: every include reaches down, and none comes round"
exit "$status"
