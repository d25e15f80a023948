#!/usr/bin/env bash
# scripts/fuzz.sh BUILD_DIR SECONDS [JOBS]: runs every fuzz target of a
# sanitizer build on a copy of its seeds, JOBS targets at a time (default: one
# per core; each target is one process on one core); any finding fails.
set -euo pipefail
build=$(cd "${1:-build/sanitize}" && pwd)
seconds=${2:-10}
jobs=${3:-$(nproc)}
root=$(cd "$(dirname "$0")/.." && pwd)

[ -f "$build/fuzz_targets.txt" ] || { echo "no fuzz targets in $build"; exit 0; }
# The writers' seeds and the data set's real files, made by the build (once,
# for the seed check too) and brought up to date here.
cmake --build "$build" --target fuzz_seeds
seeds_made="$build/fuzz-seeds"

# Each target keeps its temporaries in a folder of its own, in memory where
# the system offers it: the folder goes whatever the end, and what a target
# leaves in it after a run fails the run.
scratch_base=/dev/shm
[ -d "$scratch_base" ] && [ -w "$scratch_base" ] || scratch_base=${TMPDIR:-/tmp}
scratch=$(mktemp -d "$scratch_base/corvellan-fuzz-run-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# run_target NAME: fuzzes one target; its output goes to its log, and a
# finding leaves the log's name in a failure file for the summary below (a
# program not built, a missing file). The
# output passes through a pipe so that the run ends only once the target's
# folder watcher (tests/support/fuzz/FuzzProcessFolder.h), which holds it
# too, has finished.
run_target() {
  local name=$1
  # A target listed but not built is not a finding: say so rather than
  # send the missing program's error to a log read as the fuzzer's.
  if [ ! -x "$build/fuzz/fuzz_$name" ]; then
    touch "$build/fuzz-corpus/$name.missing"
    return
  fi
  local corpus="$build/fuzz-corpus/$name"
  rm -rf "$corpus"
  mkdir -p "$corpus" "$scratch/$name"
  [ -d "$root/fuzz/seeds/$name" ] && cp -r "$root/fuzz/seeds/$name/." "$corpus/"
  [ -d "$seeds_made/$name" ] && cp -r "$seeds_made/$name/." "$corpus/"
  local log="$build/fuzz-corpus/$name.log"
  if ! (cd "$build" && TMPDIR="$scratch/$name" ./fuzz/fuzz_"$name" -max_total_time="$max_total_time" -timeout=10 \
          -rss_limit_mb=2048 "fuzz-corpus/$name" 2>&1 | cat >"$log"); then
    touch "$build/fuzz-corpus/$name.failed"
  elif [ -n "$(ls -A "$scratch/$name")" ]; then
    echo "fuzz_$name left files behind in its temporary folder:" >>"$log"
    ls -A "$scratch/$name" >>"$log"
    touch "$build/fuzz-corpus/$name.failed"
  fi
  rm -rf "${scratch:?}/$name"
}

# libFuzzer ends a run once the whole seconds since its start exceed
# -max_total_time, so N would fuzz N + 1 seconds: one less runs the seconds
# asked (0 would mean no limit).
max_total_time=$((seconds > 1 ? seconds - 1 : 1))

mkdir -p "$build/fuzz-corpus"
rm -f "$build"/fuzz-corpus/*.failed "$build"/fuzz-corpus/*.missing
mapfile -t names < <(grep -v '^$' "$build/fuzz_targets.txt")
running=0
for name in "${names[@]}"; do
  echo "---- fuzz_$name for ${seconds}s"
  run_target "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=0
for name in "${names[@]}"; do
  log="$build/fuzz-corpus/$name.log"
  if [ -e "$build/fuzz-corpus/$name.missing" ]; then
    echo "fuzz_$name was not run: its program $build/fuzz/fuzz_$name is missing (build the target fuzz_$name)" >&2
    failed=1
  elif [ -e "$build/fuzz-corpus/$name.failed" ]; then
    tail -n 60 "$log"
    echo "fuzz_$name found a problem"
    failed=1
  else
    echo "fuzz_$name: $(grep -E '^(#[0-9]+.*DONE|Done [0-9]+ runs)' "$log" | tail -n 1 || true)"
  fi
done
exit "$failed"
