#!/usr/bin/env bash
# The readers' memory mutation run over the shared real files and the
# examples: builds fuzz/memory/mutate_files (in build-memory/, or the build
# folder given as TARNOVAL_BUILD) and runs it. Arguments go to the program
# (--scan BYTES, --keep FOLDER). Takes some minutes; not part of CI.
set -euo pipefail
TARNOVAL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="${TARNOVAL_BUILD:-$TARNOVAL_ROOT/build-memory}"
TESTDATA="${TARNOVAL_TESTDATA:-$TARNOVAL_ROOT/../shared/testdata}"
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$TARNOVAL_ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTARNOVAL_BUILD_TESTS=OFF -DTARNOVAL_MEMORY_RUN=ON >/dev/null
else
  cmake "$BUILD" -DTARNOVAL_MEMORY_RUN=ON >/dev/null
fi
cmake --build "$BUILD" --target mutate_files --parallel "${TARNOVAL_JOBS:-3}" >/dev/null
files=()
for f in "$TESTDATA"/field_example_01/data/*.dat "$TESTDATA"/seg2/* "$TESTDATA"/segy/*.sgy \
         "$TARNOVAL_ROOT"/examples/*.dat "$TARNOVAL_ROOT"/examples/*.TVL; do
  [ -f "$f" ] && files+=("$f")
done
"$BUILD/mutate_files" "$@" "${files[@]}"
