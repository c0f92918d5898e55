#!/usr/bin/env bash
# Installs what is missing, builds Tarnoval and its tests, and runs them.
set -euo pipefail
TARNOVAL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$TARNOVAL_ROOT/tools/setup.sh"
tarnoval_install_packages
# The independent readers the export tests open the program's files with, as
# other programs read them: Debian's python3-ezdxf for DXF (test_examples) and
# python3-segyio for SEG-Y (test_shell).
tarnoval_install_packages python3-ezdxf python3-segyio
tarnoval_build "$TARNOVAL_ROOT/build"
cd "$TARNOVAL_ROOT/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@"
