#!/usr/bin/env bash
# Builds the fuzz targets in BUILD_DIR and runs each for SECONDS, seeded from
# the shared corpus and from the inputs kept in fuzz/regressions (which are
# replayed first: every input that once broke a rule stays a fixture).
# A crash input lands in BUILD_DIR/artifacts; copy it into fuzz/regressions.
# Usage: fuzz/run.sh BUILD_DIR SECONDS [JOBS]
# With FUZZ_RUNS set, each target runs that many inputs from a fixed seed
# instead, so that a test run finds the same things every time.
set -euo pipefail

build=${1:?build dir}
seconds=${2:?seconds per target}
jobs=${3:-2}
here=$(cd "$(dirname "$0")" && pwd)
corpus=$(cd "$here/../.." && pwd)/shared/corpus

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14
fi
cmake --build "$build" -j "$jobs"

mkdir -p "$build/artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
for target in jpeg_pass_fuzzer gif_pass_fuzzer clean_job_fuzzer explain_fuzzer; do
  regressions=("$here/regressions/$target"/*)
  if [ -e "${regressions[0]}" ]; then
    echo "== $target: replaying ${#regressions[@]} kept inputs"
    "$build/$target" "${regressions[@]}" 2>"$build/$target.replay.log" || {
      tail -40 "$build/$target.replay.log"; exit 1; }
  fi
  work="$build/corpus/$target"
  mkdir -p "$work"
  if [ -n "${FUZZ_RUNS:-}" ]; then
    budget=(-runs="$FUZZ_RUNS" -seed=1)
    echo "== $target: fuzzing $FUZZ_RUNS inputs"
  else
    budget=(-max_total_time="$seconds")
    echo "== $target: fuzzing for $seconds s"
  fi
  "$build/$target" "${budget[@]}" -timeout=10 -max_len=65536 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" "$work" "$corpus" >"$build/$target.log" 2>&1 || {
    tail -60 "$build/$target.log"; echo "$target broke a rule; the input is in $build/artifacts"; exit 1; }
  grep -E '^stat::number_of_executed_units|^#.*DONE' "$build/$target.log" | tail -2
done
