#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/, writes the seed corpora and runs both targets
# side by side for SECONDS seconds each, then prints how many inputs each one ran.
#
#   fuzz/run.sh SECONDS
#
# Corpora grow in build-fuzz/corpus-<target>/, crashing inputs land in build-fuzz/artifacts/ and
# each target's output in build-fuzz/<target>.log. Set FUZZ_JOBS=1 to run the targets one after
# the other instead.
set -euo pipefail

seconds=${1:-}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [[ "$seconds" -eq 0 ]]; then
  echo "usage: $0 SECONDS" >&2
  exit 2
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"

generator=()
if [[ ! -f "$out/CMakeCache.txt" ]] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
CC=clang CXX=clang++ cmake -S "$root" -B "$out" "${generator[@]}" \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLO_FUZZ=ON -DQUILLO_TESTS=OFF -DQUILLO_BENCH=OFF >/dev/null
cmake --build "$out" --target fuzz_guide fuzz_help make_seeds

rm -rf "$out/seeds"
"$out/fuzz/make_seeds" "$out/seeds"
mkdir -p "$out/artifacts" "$out/corpus-fuzz_guide" "$out/corpus-fuzz_help"

# Leak checking stays on; a slow input (a walk that takes over 10 s) counts as a failure.
run() {
  local target=$1 seeds=$2 dict=$3 max_len=$4
  "$out/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -max_len="$max_len" -dict="$root/fuzz/$dict" -artifact_prefix="$out/artifacts/$target-" \
    "$out/corpus-$target" "$seeds" >"$out/$target.log" 2>&1
}

declare -A status
if [[ "${FUZZ_JOBS:-2}" -ge 2 ]]; then
  run fuzz_guide "$out/seeds/guide" guide.dict 8192 & guide_pid=$!
  run fuzz_help "$out/seeds/help" help.dict 20000 & help_pid=$!
  wait "$guide_pid" && status[fuzz_guide]=0 || status[fuzz_guide]=$?
  wait "$help_pid" && status[fuzz_help]=0 || status[fuzz_help]=$?
else
  run fuzz_guide "$out/seeds/guide" guide.dict 8192 && status[fuzz_guide]=0 || status[fuzz_guide]=$?
  run fuzz_help "$out/seeds/help" help.dict 20000 && status[fuzz_help]=0 || status[fuzz_help]=$?
fi

failed=0
for target in fuzz_guide fuzz_help; do
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$target.log" | grep -o '[0-9]*$' | tail -1)
  corpus=$(find "$out/corpus-$target" -type f | wc -l)
  if [[ ${status[$target]} -eq 0 ]]; then
    echo "$target: ${execs:-?} executions in ${seconds} s, corpus of $corpus inputs"
  else
    failed=1
    echo "$target: FAILED (exit ${status[$target]}) after ${execs:-?} executions; see $out/$target.log"
    grep -h 'Test unit written to' "$out/$target.log" || true
  fi
done
exit "$failed"
