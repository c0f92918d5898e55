#!/usr/bin/env bash
# Installs what is missing, builds Tarnoval and starts it with the arguments given.
set -euo pipefail
TARNOVAL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$TARNOVAL_ROOT/tools/setup.sh"
tarnoval_install_packages
tarnoval_build "$TARNOVAL_ROOT/build"
if [ ! -x "$TARNOVAL_ROOT/build/tarnoval" ]; then
  echo "The main program is not built yet: there is nothing to start."
  exit 1
fi
exec "$TARNOVAL_ROOT/build/tarnoval" "$@"
