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
# Configures the folder when it has no build yet, then builds everything it
# holds (the program and, unless the folder is configured without them, the
# tests). Ninja prints one "[done/total] ..." line per step.
tarnoval_build() {
  local dir="$1"; shift
  tarnoval_configure "$dir" "$@"
  tarnoval_compile "$dir"
}

# tarnoval_build_program <build dir> [extra cmake arguments...]
# The same for the program alone (the target tarnoval): no test is built.
tarnoval_build_program() {
  local dir="$1"; shift
  tarnoval_configure "$dir" "$@"
  tarnoval_compile "$dir" --target tarnoval
}

tarnoval_configure() {
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    echo "Configuring $dir. A first build takes about 310 steps for the program and about 330" \
         "more for the tests; ninja shows each step as it goes."
    cmake -S "$TARNOVAL_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  else
    cmake "$dir" "$@" >/dev/null
  fi
}

# tarnoval_compile <build dir> [cmake --build arguments...]
tarnoval_compile() {
  local dir="$1"; shift
  # Ninja's line "no work to do" is dropped; its progress lines and the
  # compiler's messages are shown. With pipefail the pipeline fails when the
  # build does.
  if ! cmake --build "$dir" --parallel "$(nproc)" "$@" 2>&1 | { grep -v '^ninja: no work to do' || true; }; then
    echo "The build in $dir failed." >&2
    return 1
  fi
}
