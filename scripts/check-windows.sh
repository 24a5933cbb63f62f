#!/usr/bin/env bash
# Cross-builds the reader, the base and settings libraries, quillo-dump and the tests of the
# reader, the base, the settings and the tool for 64-bit Windows with MinGW-w64, and runs them all
# under Wine, each program with a time limit. No display is needed: the tests have no GUI. Usage: scripts/check-windows.sh [BUILD-DIR]   (default: build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}

wine=$(command -v wine64 || true)
[[ -n "$wine" ]] || wine=/usr/lib/wine/wine64
[[ -x "$wine" ]] || { echo "check-windows: wine64 is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }

# A fresh Wine prefix of our own, removed afterwards; set before the build, which runs the
# sample's writer under Wine.
prefix=$(mktemp -d "${TMPDIR:-/tmp}/quillo-wine-XXXXXX")
cleanup() {
  WINEPREFIX="$prefix" "$(dirname "$wine")/wineserver" -k 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

cmake --preset windows -B "$build" >/dev/null
cmake --build "$build" -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))"

tests=("$build"/tests/guide/quillo_guide_tests.exe "$build"/tests/base/quillo_base_tests.exe
  "$build"/tests/settings/quillo_settings_tests.exe "$build"/tests/tools/quillo_tool_tests.exe)
# Each program takes well under a minute; one that stops making progress is stopped and failed.
limit=300
failed=()
for t in "${tests[@]}"; do
  echo "check-windows: $t under Wine"
  # --gtest_brief prints only failures, and the skipped tests' messages by name.
  status=0
  timeout --kill-after=10 "$limit" "$wine" "$t" --gtest_brief=1 --gtest_print_time=0 || status=$?
  if [[ $status -eq 124 || $status -eq 137 ]]; then
    echo "check-windows: $t did not finish within ${limit}s and was stopped" >&2
  fi
  if [[ $status -ne 0 ]]; then failed+=("$t"); fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "check-windows: failed under Wine: ${failed[*]}" >&2
  exit 1
fi
echo "check-windows: every test passed under Wine"
