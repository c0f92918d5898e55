#!/usr/bin/env bash
# The printed report of a project as a PDF file: builds the program and the
# report printer (tools/print_report.cpp) and nothing else of build/ (not the
# tests), then the printer opens the project in the program and prints it
# through File > Print... with every item ticked. Read the pages with
# poppler's pdftotext -layout or pdftoppm. Not part of CI.
#   tools/print_report.sh [project.TVL [report.pdf [portrait]]]
set -euo pipefail
TARNOVAL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$TARNOVAL_ROOT/tools/setup.sh"
project="${1:-$TARNOVAL_ROOT/examples/field_line.TVL}"
out="${2:-$PWD/report.pdf}"
tarnoval_install_packages
tarnoval_configure "$TARNOVAL_ROOT/build" -DTARNOVAL_BUILD_TOOLS=ON
tarnoval_compile "$TARNOVAL_ROOT/build" --target tarnoval print_report
QT_QPA_PLATFORM=offscreen "$TARNOVAL_ROOT/build/print_report" "$project" "$out" ${3:+"$3"}
