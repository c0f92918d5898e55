#!/usr/bin/env bash
# Makes the example project examples/field_line.TVL from the five SEG-2 shots
# of a field survey (default: ../shared/testdata/field_example_01/data) and the
# survey's hand picks (default: picks/field_example_01.sgt beside that folder):
# builds the example maker (tools/make_example.cpp) and lets it drive the
# program.
#   tools/make_example.sh [folder with the shots [hand picks .sgt]]
set -euo pipefail
TARNOVAL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$TARNOVAL_ROOT/tools/setup.sh"
survey="${1:-$TARNOVAL_ROOT/../shared/testdata/field_example_01/data}"
picks="${2:-$survey/../picks/field_example_01.sgt}"
if [ ! -d "$survey" ]; then
  echo "No survey folder $survey" >&2
  exit 1
fi
tarnoval_install_packages
tarnoval_build "$TARNOVAL_ROOT/build" -DTARNOVAL_BUILD_TOOLS=ON
QT_QPA_PLATFORM=offscreen "$TARNOVAL_ROOT/build/make_example" "$survey" "$TARNOVAL_ROOT/examples" field_line 8000 "$picks"
