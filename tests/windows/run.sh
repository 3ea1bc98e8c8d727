#!/usr/bin/env bash
# The Windows build's tests under Wine: the engine's test programs, and
# rizuvor-cli.exe against the Linux rizuvor-cli (cli_test.sh).
# Usage: tests/windows/run.sh WINDOWS_BUILD LINUX_BUILD [JOBS]
set -euo pipefail

windows=$(realpath "$1")
linux=$(realpath "$2")
jobs=${3:-2}
here=$(dirname "$(realpath "$0")")

# A fresh Wine prefix for every run, started once: its first start takes
# tens of seconds, a program's start in a running one a tenth of one.
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/rizuvor-wine-XXXXXX")
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
# A failed program's output is shown whole: its failures alone keep it short.
export GTEST_BRIEF=1
scratch=()
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX" "${scratch[@]}"
}
trap cleanup EXIT
echo "Starting a Wine prefix in $WINEPREFIX"
wineboot -i >/dev/null 2>&1
wineserver -w
wineserver -p

RIZUVOR_CORPUS_DIR=$(winepath -w "$(realpath "$here/../../../shared/corpus")")
export RIZUVOR_CORPUS_DIR
# The copy crosses volumes where the prefix's temporary folder and /dev/shm
# lie on two file systems: Wine then answers a rename between them as
# Windows does between two volumes.
if [ -w /dev/shm ] && [ "$(stat -c %d /dev/shm)" != "$(stat -c %d "$WINEPREFIX")" ]; then
  other=$(mktemp -d /dev/shm/rizuvor-volume-XXXXXX)
  scratch+=("$other")
  RIZUVOR_OTHER_VOLUME=$(winepath -w "$other")
  export RIZUVOR_OTHER_VOLUME
fi

logs=$(mktemp -d)
scratch+=("$logs")
# run NAME COMMAND...: its output shown when it fails.
run() {
  local name=$1; shift
  local log="$logs/${name//[^a-z0-9]/_}"
  if "$@" >"$log" 2>&1; then
    echo "passed: $name"
  else
    echo "FAILED: $name"
    cat "$log"
    return 1
  fi
}

failed=0

# The fault-injection tests take most of the time: split in jobs parts.
pids=()
for ((shard = 0; shard < jobs; ++shard)); do
  GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$shard \
    run "robust_job_tests.exe (part $((shard + 1)) of $jobs)" wine "$windows/tests/robust/robust_job_tests.exe" &
  pids+=($!)
done
for test in strip/strip_tests clean/clean_tests language/language_tests windows/windows_tests; do
  run "$(basename "$test").exe" wine "$windows/tests/$test.exe" || failed=1
done
run "cli_test.sh" "$here/cli_test.sh" "$windows/src/cli/rizuvor-cli.exe" "$linux/src/cli/rizuvor-cli" || failed=1
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
exit $failed
