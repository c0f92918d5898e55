# Sourced by run.sh, test.sh and bench/run.sh: installs the Debian packages the
# build needs when any is missing, then configures and builds build/.
set -euo pipefail

TARNOVAL_PACKAGES=(g++ cmake ninja-build qt6-base-dev libgl-dev libgtest-dev libgmock-dev
                   libbenchmark-dev fonts-dejavu-core)

# tarnoval_install_packages [further packages...]
tarnoval_install_packages() {
  local missing=()
  for p in "${TARNOVAL_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# tarnoval_build <build dir> [extra cmake arguments...]
tarnoval_build() {
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$TARNOVAL_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  else
    cmake "$dir" "$@" >/dev/null
  fi
  cmake --build "$dir" --parallel "$(nproc)" -- --quiet 2>&1 | grep -v '^ninja: no work to do' || true
  # grep hides the build's own exit code: check the build once more.
  cmake --build "$dir" --parallel "$(nproc)" >/dev/null
}
