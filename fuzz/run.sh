#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/, writes the seed corpora and runs the targets
# for SECONDS seconds each, several side by side, then prints how many inputs each one ran.
#
#   fuzz/run.sh SECONDS [TARGET...]
#
# TARGET is fuzz_guide, fuzz_code_page, fuzz_help, fuzz_dump, fuzz_settings, fuzz_sections,
# fuzz_matcher, fuzz_quick_find, fuzz_command_line or fuzz_request (all when none is named).
# Corpora grow in build-fuzz/corpus-<target>/, crashing inputs land in build-fuzz/artifacts/ and
# each target's output in build-fuzz/<target>.log. FUZZ_JOBS (1 to 4, 2 by default) targets run
# side by side.
set -euo pipefail

seconds=${1:-}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [[ "$seconds" -eq 0 ]]; then
  echo "usage: $0 SECONDS [TARGET...]" >&2
  exit 2
fi
shift
targets=("$@")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [[ ${#targets[@]} -eq 0 ]]; then
  targets=(fuzz_guide fuzz_code_page fuzz_help fuzz_dump fuzz_settings fuzz_sections fuzz_matcher
           fuzz_quick_find fuzz_command_line fuzz_request)
fi

# The seeds, dictionary and longest input of each target: the dump reads guides too.
# Seeds: a folder that make_seeds writes, (with a leading /) one of the project, or none (-).
declare -A seeds=([fuzz_guide]=guide [fuzz_code_page]=guide [fuzz_help]=help [fuzz_dump]=guide [fuzz_settings]=/fuzz/settings-seeds
               [fuzz_sections]=/fuzz/sections-seeds [fuzz_matcher]=- [fuzz_quick_find]=guide
               [fuzz_command_line]=/fuzz/command-line-seeds [fuzz_request]=/fuzz/request-seeds)
declare -A dicts=([fuzz_guide]=guide.dict [fuzz_code_page]=guide.dict [fuzz_help]=help.dict [fuzz_dump]=guide.dict [fuzz_settings]=settings.dict
               [fuzz_sections]=sections.dict [fuzz_matcher]=- [fuzz_quick_find]=guide.dict
               [fuzz_command_line]=command-line.dict [fuzz_request]=request.dict)
declare -A max_lens=([fuzz_guide]=8192 [fuzz_code_page]=8192 [fuzz_help]=20000 [fuzz_dump]=8192 [fuzz_settings]=4096
                  [fuzz_sections]=4096 [fuzz_matcher]=128 [fuzz_quick_find]=8192
                  [fuzz_command_line]=2048 [fuzz_request]=4096)
for target in "${targets[@]}"; do
  if [[ -z "${seeds[$target]:-}" ]]; then
    echo "$0: no fuzz target named $target" >&2
    exit 2
  fi
done

out="$root/build-fuzz"

(cd "$root" && cmake --preset fuzz >/dev/null)
cmake --build "$out" --target "${targets[@]}" make_seeds

rm -rf "$out/seeds"
"$out/fuzz/make_seeds" "$out/seeds"
mkdir -p "$out/artifacts"

# Leak checking stays on; a slow input (a walk that takes over 10 s) counts as a failure.
run() {
  local target=$1
  mkdir -p "$out/corpus-$target"
  local inputs=("$out/corpus-$target")
  case "${seeds[$target]}" in
    -) ;;
    /*) inputs+=("$root${seeds[$target]}") ;;
    *) inputs+=("$out/seeds/${seeds[$target]}") ;;
  esac
  local dict=()
  if [[ "${dicts[$target]}" != - ]]; then dict=(-dict="$root/fuzz/${dicts[$target]}"); fi
  "$out/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -max_len="${max_lens[$target]}" "${dict[@]}" \
    -artifact_prefix="$out/artifacts/$target-" \
    "${inputs[@]}" >"$out/$target.log" 2>&1
}

declare -A status
jobs=${FUZZ_JOBS:-2}
if [[ "$jobs" -lt 1 ]]; then jobs=1; fi
if [[ "$jobs" -gt 4 ]]; then jobs=4; fi
for ((first = 0; first < ${#targets[@]}; first += jobs)); do
  declare -A pids=()
  for target in "${targets[@]:first:jobs}"; do
    run "$target" & pids[$target]=$!
  done
  for target in "${!pids[@]}"; do
    wait "${pids[$target]}" && status[$target]=0 || status[$target]=$?
  done
  unset pids
done

failed=0
for target in "${targets[@]}"; do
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
