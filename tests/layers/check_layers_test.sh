#!/usr/bin/env bash
# tools/check_layers.sh passes on the project's own tree, and fails, naming
# the file and the include or the folder, on scratch trees that break the
# direction: a lower floor including the top floor (in quotes, in angle
# brackets, by a relative path), a floor including a folder outside the
# floors, two folders of one floor that include each other (directly and
# around three folders), and a folder of sources on no floor (a new folder,
# a new subfolder of a floor's folder), which the build would leave out.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
CHECK="$ROOT/tools/check_layers.sh"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

if ! out=$(bash "$CHECK" "$ROOT"); then fail "the project's tree: $out"; fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# expect NAME FILE=TEXT... -- WANTED...: the scratch tree of the files fails
# with every wanted line in its report.
expect() {
  local name="$1"; shift
  local tree="$scratch/$name"
  mkdir -p "$tree"
  while [ "$1" != "--" ]; do
    mkdir -p "$tree/$(dirname "${1%%=*}")"
    printf '%s\n' "${1#*=}" >"$tree/${1%%=*}"
    shift
  done
  shift
  local out rc
  out=$(bash "$CHECK" "$tree"); rc=$?
  [ "$rc" -eq 1 ] || fail "$name: exit $rc, wanted 1"
  for wanted in "$@"; do
    grep -qF -- "$wanted" <<<"$out" || fail "$name: no \"$wanted\" in: $out"
  done
}

expect upward \
  'storage/records/labels.h=#include "shell/labels.h"' \
  'storage/pick_file.h=#include "library/arrays.h"' -- \
  'storage/records/labels.h:1: includes "shell/labels.h" (shell floor 5 above storage floor 2)'
expect mutual \
  'model/pair_file.cpp=#include "grm/pairs.h"' \
  'grm/pairs.cpp=#include <vector>
#include "model/pair_file.h"' -- \
  'grm and model include each other:' \
  'grm/pairs.cpp:2: includes "model/pair_file.h"' \
  'model/pair_file.cpp:1: includes "grm/pairs.h"'
expect around_three \
  'formats/a.h=#include "model/b.h"' 'model/b.h=#include "grm/c.h"' 'grm/c.h=#include "formats/a.h"' -- \
  'formats and grm include each other:' 'formats and model include each other:' \
  'grm and model include each other:'

expect angle_brackets \
  'storage/pick_file.h=#include <shell/labels.h>' -- \
  'storage/pick_file.h:1: includes "shell/labels.h" (shell floor 5 above storage floor 2)'
expect relative_path \
  'storage/records/labels.h=#include "../../shell/labels.h"' -- \
  'storage/records/labels.h:1: includes "../../shell/labels.h" (shell floor 5 above storage floor 2)'
expect outside_folder \
  'grm/pairs.cpp=#include "tests/common/testdata.h"' -- \
  'grm/pairs.cpp:1: includes "tests/common/testdata.h" (tests stands outside the floors)'
expect new_folder \
  'survey/plan.cpp=int plan();' 'survey/plan.h=int plan();' 'library/arrays.h=int arrays();' -- \
  'survey/: holds sources but has no floor in cmake/floors.txt'
expect new_subfolder \
  'formats/seg2/walk.cpp=#include "formats/seg2.h"' 'formats/seg2.h=int seg2();' -- \
  'formats/seg2/: holds sources but has no floor in cmake/floors.txt'

# Allowed: a same-floor include in one direction, a downward one, one of the
# file's own folder by a relative path; sources in a listed subfolder and
# in the folders outside the floors at any depth; a folder without sources
# and a build folder (its CMakeCache.txt) beside them.
allowed="$scratch/allowed"
mkdir -p "$allowed/grm" "$allowed/model" "$allowed/storage/records" "$allowed/tests/shell" \
  "$allowed/fuzz/memory" "$allowed/docs/help" "$allowed/build/generated"
printf '#include "model/layer_model.h"\n#include "storage/pick_file.h"\n#include "./pairs.h"\n' >"$allowed/grm/a.cpp"
printf '#include "../pick_file.h"\n' >"$allowed/storage/records/labels.h"
printf '#include "shell/labels.h"\n' >"$allowed/tests/shell/a_test.cpp"
printf '#include "formats/seg2.h"\n' >"$allowed/fuzz/memory/mutate.cpp"
printf '<html></html>\n' >"$allowed/docs/help/tarnoval.html"
: >"$allowed/build/CMakeCache.txt"
printf '// empty\n' >"$allowed/build/generated/library_anchor.cpp"
if ! out=$(bash "$CHECK" "$allowed"); then fail "allowed tree: $out"; fi

[ "$failures" -eq 0 ] && echo "check_layers: all cases pass"
exit $(( failures > 0 ))
