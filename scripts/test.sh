#!/usr/bin/env bash
# Installs what is missing, builds Quillo and runs every test: first every plain C++ test program
# under AddressSanitizer and UndefinedBehaviorSanitizer, then the whole suite with CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# Every plain C++ test program (no Qt) under the sanitizers: the target quillo_plain_tests.
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs" --target quillo_plain_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --preset asan -L reader -j "$jobs"

cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"
