#!/usr/bin/env bash
# Installs what is missing, builds Quillo and opens the guide it ships (samples/quillo.ng),
# or the guide named as the first argument.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target quillo quillo-dump
exec build/src/app/quillo "${1:-samples/quillo.ng}" "${@:2}"
