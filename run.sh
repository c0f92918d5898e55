#!/usr/bin/env bash
# Installs what is missing, builds the program (not its tests) and starts it
# with the arguments given.
set -euo pipefail
TARNOVAL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$TARNOVAL_ROOT/tools/setup.sh"
tarnoval_install_packages
tarnoval_build_program "$TARNOVAL_ROOT/build"
exec "$TARNOVAL_ROOT/build/tarnoval" "$@"
