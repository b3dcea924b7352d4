#!/usr/bin/env bash
# Runs the benchmarks and prints their figures (docs/PERFORMANCE.md says what they mean):
#   1. start-up: the installed program against a minimal Qt Widgets window, both under one
#      Xvfb, medians of time to first paint and of peak memory, and the ratios;
#   2. the core: a single pick and a whole battle (Google Benchmark), medians;
#   3. idle: CPU time and system calls of the shown program while nobody touches it;
#   4. tarvello-odds (Google Benchmark): a million battles of a setup on one core and on every
#      core, and advise on the hardest positions found at 10, 12, 15 and 20 cards a side;
#   5. tarvello-odds without looking: the exact search by hand size and the estimate's battles;
#   6. the odds panel: from a position shown to its figures, and from a Clear to the search
#      stopped;
#   7. the draw's prompt with entries of up to 20 million characters: its longest event, and
#      how soon it closes on an entry too long for its field;
#   8. a long evening: the resident memory over 440 battles played by keys under a window
#      manager, with the main window alone and with the log open and the odds on.
#   bash scripts/bench.sh [RUNS]      (start-up runs of each program, default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-30}
bash scripts/setup.sh

build=build-bench
# Built as the package is built (RelWithDebInfo, then stripped on install).
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELLO_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
. scripts/xvfb.sh
scratch=$(mktemp -d)
idle_pid=
cleanup() {
  [ -z "$idle_pid" ] || kill "$idle_pid" 2>/dev/null || true
  xvfb_stop
  rm -rf "$scratch"
}
trap cleanup EXIT
# The program as installed, as a user runs it.
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
tarvello="$scratch/prefix/games/tarvello"
baseline="$build/bench/startup/startup_baseline"

xvfb_start 1920x1080

echo "== start-up: launch to first paint, $runs runs each, in turns (medians)"
TARVELLO_EXIT_AFTER_FIRST_PAINT=1 "$build/bench/startup/startup_launcher" "$runs" \
  "$baseline" "$tarvello" >"$scratch/startup"
awk -v base="$baseline" '
  { name = ($1 == base) ? "minimal window" : "tarvello"; paint[name] = $3; rss[name] = $7; cpu[name] = $9
    printf "  %-15s first paint %6.1f ms   ended %6.1f ms   CPU %6.1f ms   peak RSS %5.1f MiB\n",
      name, $3, $5, $9, $7 }
  END { printf "  ratio           first paint %6.2f                    CPU %6.2f      peak RSS %5.2f\n",
        paint["tarvello"] / paint["minimal window"], cpu["tarvello"] / cpu["minimal window"],
        rss["tarvello"] / rss["minimal window"]
        print "  (targets: first paint and peak RSS within 1.2 times the minimal window)" }' \
  "$scratch/startup"

echo "== the core (Google Benchmark, medians of 5 repetitions)"
"$build/bench/core_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null |
  awk -F, '$1 ~ /_median"?$/ { gsub(/"/, "", $1); sub(/_median$/, "", $1)
    printf "  %-30s %10.2f %s (CPU %.2f)\n", $1, $3, $5, $4 }' | sed 's/"//g'

echo "== idle: the shown program over 5 s untouched"
idle() {
  local name=$1 program=$2 title=$3 before after
  "$program" >/dev/null 2>&1 &
  idle_pid=$!
  for _ in $(seq 200); do xwininfo -root -tree 2>/dev/null | grep -q "\"$title\"" && break; sleep 0.05; done
  sleep 1
  before=$(awk '{print $14 + $15}' "/proc/$idle_pid/stat")
  timeout -s INT 5 strace -c -f -p "$idle_pid" -o "$scratch/strace" 2>/dev/null || true
  after=$(awk '{print $14 + $15}' "/proc/$idle_pid/stat")
  # strace -c writes no table at all when there was no system call.
  calls=$(awk '$NF == "total" { print $(NF-2) }' "$scratch/strace")
  printf "  %-15s CPU %d ticks (at %d a second) and %d system calls in 5 s, %d threads\n" \
    "$name" $((after - before)) "$(getconf CLK_TCK)" "${calls:-0}" \
    "$(ls "/proc/$idle_pid/task" | wc -l)"
  awk '$1 ~ /^[0-9.]+$/ && $NF != "total" { printf "      %s: %s calls\n", $NF, $4 }' \
    "$scratch/strace" | head -5
  kill "$idle_pid"
  wait "$idle_pid" 2>/dev/null || true
  idle_pid=
}
idle tarvello "$tarvello" Verdalia
idle "minimal window" "$baseline" Baseline

echo "== tarvello-odds"
"$build/bench/odds_bench" 2>/dev/null | sed 's/^/  /'

echo "== tarvello-odds without looking"
"$build/bench/nolook_bench" 2>/dev/null | sed 's/^/  /'
for n in 2 3 4 5 6 7 8 10; do "$build/bench/nolook_bench" survey "$n" 50 | sed 's/^/  /'; done

echo "== the odds panel (offscreen)"
QT_QPA_PLATFORM=offscreen "$build/bench/odds_panel_bench" 2>/dev/null | sed 's/^/  /'

echo "== the draw's prompt with long entries (Xvfb)"
"$build/bench/prompt_bench" 2>/dev/null | sed 's/^/  /'

echo "== a long evening: 440 battles by keys under openbox, after 55 of warm-up (resident memory)"
for options in "" --log-and-odds; do
  echo "  ${options:-the main window alone}"
  bash tests/gui/desktop_soak.sh "$tarvello" --battles --every 110 $options |
    sed 's/^desktop_soak: /    /'
done
