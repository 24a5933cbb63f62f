#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over the plain C++ layers, the channel between
# Quillos, the command line and the command-line tools, on every core, from the compile commands
# of the default preset's build; fails, naming each finding, when one is found.
#   [TIDY_JOBS=N] scripts/check-tidy.sh
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${TIDY_JOBS:-$(nproc)}
cmake --preset default >/dev/null
# The compile commands are GCC's: a warning option that only GCC knows is no finding.
run-clang-tidy -p build -j "$jobs" -quiet -extra-arg=-Wno-unknown-warning-option \
  "$PWD/(src/(guide|base|match|settings|instance)/.*|src/app/command_line|tools/(quillo-dump|quillo-grep|quillo-site|guide-writer)/.*)\.cpp$" \
  >build/clang-tidy.log 2>&1 || {
  sed 's/\x1b\[[0-9;]*m//g' build/clang-tidy.log | grep -E '(warning|error):' | sort -u >&2 ||
    cat build/clang-tidy.log >&2
  echo "check-tidy: clang-tidy found the above (full output: build/clang-tidy.log)" >&2
  exit 1
}
echo "check-tidy: no finding"
