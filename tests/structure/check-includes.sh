#!/usr/bin/env bash
# Fails on an include that points up a layer, and on an include circle between the
# units of src/ (a class's header and its sources are one unit; a source without a
# header of its own, such as one of the controller's split files, belongs to the
# first header of src/ it includes).
# Usage: check-includes.sh REPOSITORY_ROOT
set -euo pipefail
cd "$1"

failed=0

# sources FOLDER: the C and C++ files below FOLDER, one a line.
sources() { find "$1" -type f \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) | sort; }

# includes FILE: the quoted include paths of FILE, one a line.
includes() { sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"; }

# forbid LAYER PATTERN WHY: no file under LAYER includes a path matching PATTERN.
forbid() {
  local layer=$1 pattern=$2 why=$3 file target
  while IFS= read -r file; do
    while IFS= read -r target; do
      if [[ $target =~ $pattern ]]; then
        echo "upward include: $file includes $target ($why)"
        failed=1
      fi
    done < <(includes "$file")
  done < <(sources "$layer")
}

forbid platform/ '^(src|app|server)/' 'platform/ knows no app'
forbid server/ '^(src|app)/' 'the shop shares only platform/json'
forbid src/utils/ '^src/(\.\./)?[^/]+$|^src/(screens|overwrites|layouts)/' 'utils/ lies below the rest of src/'
forbid src/ '^app/' 'the programs use src/, not the other way'

# unitOf FILE: the unit a file of src/ belongs to.
unitOf() {
  local file=$1 stem=${1%.*} first
  if [[ $file == *.hpp || -f $stem.hpp ]]; then echo "$stem"; return; fi
  first=$(includes "$file" | grep -m1 '^src/' || true)
  if [[ -n $first ]]; then echo "${first%.*}"; else echo "$stem"; fi
}

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS= read -r file; do
  from=$(unitOf "$file")
  echo "$from $from" >> "$edges"
  while IFS= read -r target; do
    [[ $target == src/* ]] || continue
    to=${target%.*}
    [[ $to == "$from" ]] || echo "$from $to" >> "$edges"
  done < <(includes "$file")
done < <(sources src/)

# tsort names the units of each circle it finds on its error output.
if ! loops=$(tsort "$edges" 2>&1 >/dev/null) || [[ -n $loops ]]; then
  echo "include circle between units of src/:"
  echo "$loops" | sed -n 's/^tsort: //p' | grep -v 'input contains a loop' | sed 's/^/  /'
  failed=1
fi

if [[ $failed == 0 ]]; then echo "includes point downward; src/ has no include circle"; fi
exit "$failed"
