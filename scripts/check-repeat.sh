#!/usr/bin/env bash
# Runs the tests that have threads and timers (the GUI, kit and search tests) several times over,
# once with every core busy and once pinned to one core, so that a test that depends on the
# machine's speed fails here rather than now and then.
#   scripts/check-repeat.sh [BUILD-DIR] [TIMES]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
times=${2:-5}
labels='gui|kit|search'
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

command -v stress-ng >/dev/null || { echo "check-repeat: stress-ng is missing" >&2; exit 1; }

echo "check-repeat: $times runs with all $jobs cores busy" >&2
stress-ng --cpu "$jobs" --quiet &
stress=$!
trap 'kill "$stress" 2>/dev/null || true; wait "$stress" 2>/dev/null || true' EXIT
ctest --test-dir "$build" -L "$labels" --repeat "until-fail:$times" -j "$jobs" --output-on-failure
kill "$stress" 2>/dev/null || true
wait "$stress" 2>/dev/null || true
trap - EXIT

echo "check-repeat: $times runs on one core" >&2
taskset -c 0 ctest --test-dir "$build" -L "$labels" --repeat "until-fail:$times" -j 4 \
  --output-on-failure
echo "check-repeat: every run passed" >&2
