#!/usr/bin/env bash
# Installs what is missing, builds Tarnoval and its tests, and runs them.
set -euo pipefail
TARNOVAL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$TARNOVAL_ROOT/tools/setup.sh"
tarnoval_install_packages
# Debian's python3-ezdxf: test_examples reads the DXF exports with it, as a CAD program reads them.
tarnoval_install_packages python3-ezdxf
tarnoval_build "$TARNOVAL_ROOT/build"
cd "$TARNOVAL_ROOT/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@"
