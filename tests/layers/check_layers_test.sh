#!/usr/bin/env bash
# tools/check_layers.sh passes on the project's own tree, and fails, naming
# the file and the include, on scratch trees that break the direction: a lower
# floor including the top floor, and two folders of one floor that include
# each other (directly and around three folders).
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

# A same-floor include in one direction and a downward one are allowed.
mkdir -p "$scratch/allowed/grm" "$scratch/allowed/model"
printf '#include "model/layer_model.h"\n#include "storage/pick_file.h"\n' >"$scratch/allowed/grm/a.cpp"
if ! out=$(bash "$CHECK" "$scratch/allowed"); then fail "allowed tree: $out"; fi

[ "$failures" -eq 0 ] && echo "check_layers: all cases pass"
exit $(( failures > 0 ))
