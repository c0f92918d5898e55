#!/usr/bin/env bash
# Pictures of the program's windows for the README (docs/screenshots/*.png):
# the main window with the example project, the shot-record window, the GRM
# window and the composite depth section. Builds the screenshot program
# (tools/take_screenshots.cpp), which opens the program's own windows and
# drives them through their menus, and runs it on a virtual X display.
# Not part of CI.
#   tools/screenshots.sh [project.TVL]
set -euo pipefail
TARNOVAL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$TARNOVAL_ROOT/tools/setup.sh"
project="${1:-$TARNOVAL_ROOT/examples/field_line.TVL}"
tarnoval_install_packages xvfb xauth
tarnoval_build "$TARNOVAL_ROOT/build" -DTARNOVAL_BUILD_TOOLS=ON
mkdir -p "$TARNOVAL_ROOT/docs/screenshots"
xvfb-run -a -s "-screen 0 1600x1200x24" env QT_QPA_PLATFORM=xcb \
  "$TARNOVAL_ROOT/build/take_screenshots" "$project" "$TARNOVAL_ROOT/docs/screenshots"
