#!/usr/bin/env bash
# tools/print_report.sh builds the program and the report printer only, not
# the whole build folder with its test programs, and then runs the printer
# on the project and file given. Run on a scratch copy of the tools with
# stand-ins for cmake and dpkg-query that record what they are asked, so
# nothing is built or installed.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tree/tools" "$scratch/tree/build" "$scratch/bin"
cp "$ROOT/tools/print_report.sh" "$ROOT/tools/setup.sh" "$scratch/tree/tools/"
log="$scratch/calls"
cat >"$scratch/bin/cmake" <<STUB
#!/usr/bin/env bash
echo "cmake \$*" >>"$log"
STUB
cat >"$scratch/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
echo 'install ok installed'
STUB
cat >"$scratch/tree/build/print_report" <<STUB
#!/usr/bin/env bash
echo "print_report \$*" >>"$log"
STUB
chmod +x "$scratch/bin/cmake" "$scratch/bin/dpkg-query" "$scratch/tree/build/print_report"
touch "$scratch/tree/build/build.ninja"  # a folder configured before

if ! out=$(PATH="$scratch/bin:$PATH" bash "$scratch/tree/tools/print_report.sh" line.TVL out.pdf 2>&1); then
  fail "the script failed: $out"
fi
builds=$(grep -c -- '--build' "$log" || true)
[ "$builds" = 1 ] || fail "$builds builds, wanted 1: $(cat "$log")"
build=$(grep -- '--build' "$log" || true)
targets=$(sed -n 's/.*--target \(.*\)$/\1/p' <<<"$build")
[ "$targets" = "tarnoval print_report" ] ||
  fail "the build asks for \"$targets\", wanted the program and the report printer: $build"
grep -q -- '-DTARNOVAL_BUILD_TOOLS=ON' "$log" || fail "the folder is not configured with the tools: $(cat "$log")"
grep -qx 'print_report line.TVL out.pdf' "$log" || fail "the report printer did not run on the files given: $(cat "$log")"

[ "$failures" -eq 0 ] && echo "passed" || exit 1
