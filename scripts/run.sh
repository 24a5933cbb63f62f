#!/usr/bin/env bash
# Installs what is missing, builds Quillo and shows the sample guide (samples/quillo.ng).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target quillo-dump
exec build/tools/quillo-dump/quillo-dump "${1:-samples/quillo.ng}"
