#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the project differs from what .clang-format makes
# of it. `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
off=$(git ls-files '*.cpp' '*.h' | xargs -r clang-format --dry-run 2>&1 |
      grep -oE '^[^ :]+\.(cpp|h):[0-9]+:[0-9]+: warning' | cut -d: -f1 | sort -u || true)
if [[ -n "$off" ]]; then
  echo "check-format: these files are not formatted with .clang-format:" >&2
  echo "$off" >&2
  exit 1
fi
