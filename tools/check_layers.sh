#!/usr/bin/env bash
# Keeps the folders' dependencies in one direction. Every production folder
# has a floor; a source may include headers of its own folder and of folders
# on lower floors, and of another folder on its own floor only while that
# folder does not include it back (directly or through others on the floor).
# The folders outside the floors (tests, tools, ...) include what they test
# or drive, and no floor includes them. Every folder that holds code is on a
# floor or outside them: the build makes each floor's library of its
# folders' sources, so a folder of neither would be built into nothing and
# checked by nothing.
# The floors and the folders outside them are read from their one list,
# cmake/floors.txt, which the build reads for its libraries and floor
# checks; docs/ARCHITECTURE.md points to it. The build runs this check
# (target floor_check_includes), as do .ci/run and CTest.
#
# Usage: tools/check_layers.sh [ROOT]   (ROOT: the project folder, default the
# one holding this script). Prints each offending include as
# "file:line: includes "header" (folder floor N above folder floor M)", each
# circle of folders and each folder of code the list leaves out, and exits 1
# when there is any; exits 0 and prints nothing when the tree keeps the
# direction.
set -euo pipefail
PROJECT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ROOT="${1:-$PROJECT}"

# "floor: folders" lines, lowest first, from the project's list (also for a
# scratch tree given as ROOT); `listed` every folder of them, subfolders
# (storage/records) too; `outside` the folders outside the floors.
LIST="$PROJECT/cmake/floors.txt"
floor_lines=$(grep -E '^[0-9]+:' "$LIST" || true)
[ -n "$floor_lines" ] || { echo "$LIST: no floors" >&2; exit 2; }
listed=$(sed -E 's/^[0-9]+://' <<<"$floor_lines" | tr ' \t' '\n\n' | grep -v '^$')
outside=$(grep -E '^outside:' "$LIST" | sed -E 's/^outside://' | tr ' \t' '\n\n' | grep -v '^$' || true)
# A subfolder belongs to the folder it lies in, whose includes it shares: it
# is left out of the floors the includes are checked against.
floors=$(sed -E 's#[[:space:]]+[^[:space:]]*/[^[:space:]]*##g' <<<"$floor_lines")

cd "$ROOT"
status=0

# Every folder that holds sources (.h, .cpp) directly: on a floor, or in a
# folder outside the floors. Hidden folders and build folders (those with a
# CMakeCache.txt) are not the project's code.
for top in */; do
  top="${top%/}"
  [ -d "$top" ] && [ ! -L "$top" ] && [ ! -e "$top/CMakeCache.txt" ] || continue
  grep -qxF -- "$top" <<<"$outside" && continue
  while read -r dir; do
    [ -n "$dir" ] || continue
    if ! grep -qxF -- "$dir" <<<"$listed"; then
      echo "$dir/: holds sources but has no floor in cmake/floors.txt"
      status=1
    fi
  done < <(find "$top" -type f \( -name '*.h' -o -name '*.cpp' \) -printf '%h\n' | sort -u)
done

folders=$(sed -E 's/^[0-9]+://' <<<"$floors" | tr ' ' '\n' | grep -v '^$' | while read -r f; do
  [ -d "$f" ] && echo "$f"; done || true)
[ -n "$folders" ] || exit "$status"

# One pass over every include line ("header" or <header>): file:line:text.
# shellcheck disable=SC2086
{ grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' $folders || true; } |
awk -v floors="$floors" -v outside="$outside" -v status="$status" '
  BEGIN {
    n = split(floors, rows, "\n")
    for (r = 1; r <= n; ++r) {
      split(rows[r], parts, ":"); level = parts[1] + 0
      m = split(parts[2], names, " ")
      for (k = 1; k <= m; ++k) floor_of[names[k]] = level
    }
    m = split(outside, names, "\n")
    for (k = 1; k <= m; ++k) if (names[k] != "") is_outside[names[k]] = 1
    status += 0
  }
  # The path p (with "." and ".." parts) as a path from the root.
  function normalised(p,    parts, kept, i, n, m, out) {
    n = split(p, parts, "/"); m = 0
    for (i = 1; i <= n; ++i) {
      if (parts[i] == "" || parts[i] == ".") continue
      if (parts[i] == ".." && m > 0 && kept[m] != "..") { --m; continue }
      kept[++m] = parts[i]
    }
    out = ""
    for (i = 1; i <= m; ++i) out = out (i > 1 ? "/" : "") kept[i]
    return out
  }
  {
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2); lineno = rest; sub(/:.*/, "", lineno)
    header = rest; sub(/^[^"<]*["<]/, "", header); sub(/[">].*/, "", header)
    split(file, fp, "/"); folder = fp[1]
    # A relative path names a header from the folder of the including file.
    path = header
    if (path ~ /^\.\.?\//) { dir = file; sub(/\/[^\/]*$/, "", dir); path = normalised(dir "/" path) }
    if (index(path, "/") == 0) next
    target = path; sub(/\/.*/, "", target)
    if (target in is_outside) {
      printf "%s:%s: includes \"%s\" (%s stands outside the floors)\n", file, lineno, header, target
      status = 1
      next
    }
    if (!(target in floor_of) || target == folder) next
    if (floor_of[target] > floor_of[folder]) {
      printf "%s:%s: includes \"%s\" (%s floor %d above %s floor %d)\n", file, lineno, header,
             target, floor_of[target], folder, floor_of[folder]
      status = 1
    } else if (floor_of[target] == floor_of[folder]) {
      reach[folder, target] = 1; node[folder] = 1; node[target] = 1
      if (!((folder, target) in where)) where[folder, target] = file ":" lineno ": includes \"" header "\""
    }
  }
  END {
    # Circles among the folders of one floor: the closure of the include
    # edges; two folders that reach each other lie on a circle, and the first
    # include of each direct edge between them is named.
    for (k in node) for (i in node) for (j in node)
      if (reach[i, k] && reach[k, j]) reach[i, j] = 1
    for (i in node) for (j in node)
      if (i < j && reach[i, j] && reach[j, i]) {
        printf "%s and %s include each other:\n", i, j
        if ((i, j) in where) printf "  %s\n", where[i, j]
        if ((j, i) in where) printf "  %s\n", where[j, i]
        status = 1
      }
    exit status
  }'
