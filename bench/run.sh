#!/usr/bin/env bash
# Builds the benchmarks (in build-bench/, optimised) and runs each of them.
set -euo pipefail
TARNOVAL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$TARNOVAL_ROOT/tools/setup.sh"
tarnoval_install_packages
tarnoval_build "$TARNOVAL_ROOT/build-bench" -DCMAKE_BUILD_TYPE=Release -DTARNOVAL_BUILD_BENCH=ON -DTARNOVAL_BUILD_TESTS=OFF
for b in "$TARNOVAL_ROOT"/build-bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  QT_QPA_PLATFORM=offscreen "$b" "$@"
done
