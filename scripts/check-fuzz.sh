#!/usr/bin/env bash
# Runs every fuzz target for a short fixed time, four side by side (fuzz/run.sh builds them with
# clang and libFuzzer first). Fails, naming the input, when one of them finds a fault: keep that
# input in tests/data/ with a test that reads it once the fault is mended.
#
#   scripts/check-fuzz.sh [SECONDS]    (20 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_JOBS=4 fuzz/run.sh "${1:-20}"
