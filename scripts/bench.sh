#!/usr/bin/env bash
# scripts/bench.sh [REPETITIONS] [BUILD_FOLDER]: runs every benchmark program
# in full (no smoke cases), pinned to two cores with taskset -c 0,1 (or the
# cores in BENCH_CPUS), the
# programs interleaved over the repetitions (3 by default) so that a passing
# load falls on all of them alike. Prints one table: for each path its
# project time, its floor's time and the ratio, each the median over the
# repetitions of what the program reported (a paired program reports the
# medians over its rounds, project and floor alternating round by round).
# Paths without a floor show their own time alone. A benchmark that also
# measures resident memory against a floor (project_mib, floor_mib,
# memory_ratio) gets a second row, "(resident memory)", in MiB. A row whose
# floor leaves part of the project's required work out is a reference, not a
# floor: its benchmark says so with state.SetLabel("reference: <what the
# floor leaves out>"), and the table shows that label in its last column.
# Build the benchmarks first
# (the release preset builds them into build/release/bench). A second table
# times the real program (BUILD_FOLDER/corvellan on its data set) from its
# exec to its first picture, FIRST_PICTURE_RUNS times (5 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=${1:-3}
build=${2:-build/release}
shopt -s nullglob
programs=("$build"/bench/bench_*)
# BENCH_STARTUP_ONLY=1 measures the real program's start-up alone.
if [ "${BENCH_STARTUP_ONLY:-0}" = 1 ]; then
  programs=()
elif [ ${#programs[@]} -eq 0 ]; then
  echo "no benchmark programs in $build/bench" >&2
  exit 1
fi
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
# Nothing here changes the C library's settings (no GLIBC_TUNABLES, no
# malloc options): every benchmark runs as the program runs for a player.
unset GLIBC_TUNABLES MALLOC_ARENA_MAX MALLOC_TOP_PAD_ MALLOC_TRIM_THRESHOLD_ MALLOC_MMAP_THRESHOLD_ MALLOC_MMAP_MAX_
for ((repetition = 1; repetition <= repetitions; ++repetition)); do
  for program in "${programs[@]+"${programs[@]}"}"; do
    name=$(basename "$program")
    echo "---- $name, repetition $repetition of $repetitions" >&2
    taskset -c "${BENCH_CPUS:-0,1}" "$program" --benchmark_filter=-smoke --benchmark_format=json \
      --benchmark_out_format=json --benchmark_out="$results/$name.$repetition.json" >/dev/null
  done
done

# The real program from its exec to the first picture it presents, on the
# same cores: the engine, the GL context, the fonts and the first frame, all
# work (the game's own pacing starts after it). A preloaded library of our
# own (bench/support/first_picture.c, built here, never part of the program)
# notes the time at the first swap and ends the program there. Each run gets
# a fresh home, so the program starts as it does the first time.
first_picture_runs=${FIRST_PICTURE_RUNS:-5}
if [ -x "$build/corvellan" ] && [ -f "$build/data/pack0.pak" ] && command -v cc >/dev/null 2>&1 &&
   cc -shared -fPIC -O2 -o "$results/first_picture.so" bench/support/first_picture.c -ldl; then
  for ((run = 1; run <= first_picture_runs; ++run)); do
    echo "---- corvellan to its first picture, run $run of $first_picture_runs" >&2
    home="$results/home$run"
    mkdir -p "$home"
    (
      cd "$build"
      HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
        FIRST_PICTURE_OUT="$results/first_picture.$run.txt" LD_PRELOAD="$results/first_picture.so" \
        FIRST_PICTURE_START=$(date +%s.%N) \
        timeout 120 taskset -c "${BENCH_CPUS:-0,1}" ./corvellan >/dev/null 2>&1 || true
    )
  done
fi

python3 - "$results" <<'PYTHON'
import glob, json, os, re, statistics, sys

rows = {}
order = []
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    program = os.path.basename(path).split(".")[0]
    with open(path) as file:
        report = json.load(file)
    for run in report.get("benchmarks", []):
        if run.get("run_type") != "iteration" or run.get("error_occurred"):
            continue
        name = re.sub(r"/iterations:\d+|/real_time", "", run["name"])
        key = (program, name)
        if key not in rows:
            rows[key] = {"project": [], "floor": [], "ratio": [], "label": ""}
            order.append(key)
        row = rows[key]
        if run.get("label"):
            row["label"] = run["label"]
        if "memory_ratio" in run:
            memory = (program, name + " (resident memory)")
            if memory not in rows:
                rows[memory] = {"project": [], "floor": [], "ratio": [], "unit": "MiB"}
                order.append(memory)
            rows[memory]["project"].append(run["project_mib"])
            rows[memory]["floor"].append(run["floor_mib"])
            rows[memory]["ratio"].append(run["memory_ratio"])
        if "ratio" in run:
            row["project"].append(run["project_us"])
            row["floor"].append(run["floor_us"])
            row["ratio"].append(run["ratio"])
        else:
            # Unpaired: its own time per iteration, in microseconds.
            scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[run.get("time_unit", "ns")]
            row["project"].append(run["real_time"] * scale)

def microseconds(value):
    return f"{value / 1000:.2f} ms" if value >= 1000 else f"{value:.2f} µs"

print("| program | path | project | floor | ratio | note |")
print("|---|---|---|---|---|---|")
for key in order:
    row = rows[key]
    show = (lambda value: f"{value:.1f} MiB") if row.get("unit") == "MiB" else microseconds
    project = show(statistics.median(row["project"])) if row["project"] else "-"
    floor = show(statistics.median(row["floor"])) if row["floor"] else "-"
    ratio = f"{statistics.median(row['ratio']):.2f}" if row["ratio"] else "-"
    print(f"| {key[0]} | {key[1]} | {project} | {floor} | {ratio} | {row.get('label', '')} |")

pictures = []
for path in sorted(glob.glob(os.path.join(sys.argv[1], "first_picture.*.txt"))):
    with open(path) as file:
        fields = file.read().split()
    if len(fields) >= 3:
        pictures.append([float(field) for field in fields[:3]])
if pictures:
    print()
    print(f"| real program, {len(pictures)} runs | median | fastest | slowest |")
    print("|---|---|---|---|")
    for name, index, scale, unit in (("exec to the first picture, wall", 0, 1.0, "s"),
                                     ("CPU of all its threads by then", 1, 1.0, "s"),
                                     ("resident memory at the first picture", 2, 1 / 1024, "MiB")):
        values = [picture[index] * scale for picture in pictures]
        print(f"| {name} | {statistics.median(values):.2f} {unit} | {min(values):.2f} {unit} | "
              f"{max(values):.2f} {unit} |")
PYTHON
