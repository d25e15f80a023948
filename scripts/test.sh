#!/usr/bin/env bash
# Installs what is missing, builds and runs every test:
#   1. clang 14 with AddressSanitizer and UndefinedBehaviorSanitizer: the unit
#      tests (not the whole-program runs labelled "long"), then each fuzz
#      target briefly on its seed corpus (the seeds made once, by the build);
#   2. g++ 12 with -Werror: the program, the content tools, the whole-program
#      runs' programs and the benchmarks are built (so that g++'s warnings
#      stop the run on all of them and on every library), then the
#      benchmarks' smoke cases and the whole-program runs, the display runs
#      among them also on an X server of their own (scripts/under-xvfb.sh).
#      The unit tests ran in stage 1 already, under both sanitizers; running
#      them again here would double the test time and check nothing more.
# Each stage builds only what it runs. Stage 2 no longer compiles the
# unit-test programs for g++'s warnings alone (half of its compile work):
# their faults that g++ stopped, clang stops too (-Wsometimes-uninitialized,
# -Warray-bounds on a constant index, -Wfree-nonheap-object,
# -Wmismatched-new-delete, -Wimplicit-fallthrough, -Wtype-limits...) or the
# sanitizers stop when stage 1 runs the test (a loop one past an array, a
# pointer to a local kept past its scope, a read after delete or after a
# vector grew, a delete of a stack object). Left to g++ alone are a
# polymorphic exception caught by value (-Wcatch-value) and a local an
# inlined reader may leave unset (-Wmaybe-uninitialized); docs/HOUSE.md says
# where they are still checked.
# Each stage checks that the tests wrote nothing into the build tree and left
# nothing behind in the temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
source scripts/ccache-env.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}

# timed NAME COMMAND...: runs a step and says how long it took, so that the
# log shows where the run's time goes.
timed() {
  local name=$1
  shift
  local start=$SECONDS
  "$@"
  echo "---- time: $name $((SECONDS - start)) s"
}

work_tmp=$(mktemp -d)
trap 'rm -rf "$work_tmp"' EXIT

build_files() {
  # ctest's own records and the test lists gtest writes at test time are not the tests' files.
  find "$1" -type f -not -path "$1/Testing/*" -not -name '*_tests.cmake' | sort
}

# run_checked BUILD_DIR COMMAND...: runs the command with a fresh temporary
# folder and fails when it leaves files in the build tree or the temporary folder.
run_checked() {
  local build=$1
  shift
  local tmp="$work_tmp/tmp"
  rm -rf "$tmp"
  mkdir -p "$tmp"
  build_files "$build" >"$work_tmp/before"
  TMPDIR="$tmp" "$@"
  build_files "$build" >"$work_tmp/after"
  local made
  made=$(comm -13 "$work_tmp/before" "$work_tmp/after")
  if [ -n "$made" ]; then
    echo "Tests wrote into the build tree:"
    echo "$made" | head -n 20
    exit 1
  fi
  local left
  left=$(find "$tmp" -mindepth 1 -maxdepth 1 -name 'corvellan-*')
  if [ -n "$left" ]; then
    echo "Tests left temporary folders behind:"
    echo "$left" | head -n 20
    exit 1
  fi
}

echo "==== Sanitizer build (clang 14)"
timed "sanitizer configure" scripts/configure.sh sanitize
# Each stage builds only what it runs: here not the whole-program runs, whose
# programs ctest lists only as placeholders (<program>_NOT_BUILT), left out below.
timed "sanitizer build" cmake --build --preset sanitize -j "$jobs" --target unit_tests fuzzers
# intercept_tls_get_addr=0 keeps the leak check alive at exit (tests/support/gtest/TestMain.cpp says why).
# Two suites a core: many wait on their own threads, the sound device or a
# child process for part of their run, and with one a core the cores stood
# idle a fifth of this step (two cores: 128 s at one a core, 95 s at two).
ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp" \
  timed "sanitizer tests" run_checked build/sanitize \
  ctest --test-dir build/sanitize -j "$((2 * jobs))" -LE long -E '_long_NOT_BUILT$' --no-tests=error --output-on-failure
timed "fuzz targets" scripts/fuzz.sh build/sanitize 10 "$jobs"

echo "==== Release build (g++ 12)"
timed "release configure" scripts/configure.sh release
timed "release build" cmake --build --preset release -j "$jobs" --target long_tests content_tools benchmarks
# The smoke cases only show that each program runs, so they run a program a
# core at a time; each one's output is kept apart and shown in order, the
# failed ones' too.
smoke() {
  local logs="$work_tmp/smoke"
  rm -rf "$logs"
  mkdir -p "$logs"
  local programs=() program
  for program in build/release/bench/bench_*; do
    [ -x "$program" ] && programs+=("$program")
  done
  local failed=0
  printf '%s\n' "${programs[@]}" |
    xargs -P "$jobs" -I{} sh -c \
      '"$1" --benchmark_filter=/smoke --benchmark_min_time=0.01 >"$2/$(basename "$1").log" 2>&1 ||
       touch "$2/$(basename "$1").failed"' smoke {} "$logs" || failed=1
  for program in "${programs[@]}"; do
    echo "---- $program (smoke)"
    cat "$logs/$(basename "$program").log"
    if [ -e "$logs/$(basename "$program").failed" ]; then
      echo "---- $program (smoke) failed"
      failed=1
    fi
  done
  return "$failed"
}
timed "benchmark smoke cases" run_checked build/release smoke
timed "release tests" run_checked build/release \
  ctest --test-dir build/release -j "$jobs" -L long --no-tests=error --output-on-failure
