#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks and runs them all: first the conversion alone
# against memcpy (bytes per second), then the whole program against cp of the same files, timed
# side by side in the same run, and the window's start against a Qt Widgets hello-world under
# Xvfb, with one line per figure: its measure, its target, PASS or MISS.
# Exits 1 when a figure misses its target. BENCH_REPETITIONS sets the number of timed runs
# (default 9; each figure takes their median).
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh bench
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DUGF2SGF_BENCH=ON -DUGF2SGF_TESTS=OFF >/dev/null
cmake --build build-bench

cli=$PWD/build-bench/src/cli/ugf2sgf-cli
make_records=$PWD/build-bench/bench/make_bench_records
repetitions=${BENCH_REPETITIONS:-9}
large_bytes=100000000
medium_bytes=10000000

echo "== The conversion alone, beside memcpy of the same bytes"
build-bench/bench/conversion_bench

work=$(mktemp -d "${TMPDIR:-/tmp}/ugf2sgf-bench.XXXXXX")
xvfb_pid=""
trap 'if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
"$make_records" batch "$work/batch" 500 250
mkdir "$work/large" "$work/medium" "$work/equals" "$work/escapes" "$work/breaks"
"$make_records" moves "$work/large/large.ugf" "$large_bytes"
"$make_records" moves "$work/medium/medium.ugf" "$medium_bytes"
"$make_records" equals "$work/equals/equals.ugf" "$large_bytes"
"$make_records" escapes "$work/escapes/escapes.ugf" "$large_bytes"
"$make_records" breaks "$work/breaks/breaks.ugf" "$large_bytes"

# Runs a command once, its output dropped, and appends its wall-clock seconds to the named array.
timed() {
  local -n into=$1
  shift
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  local end=$EPOCHREALTIME
  into+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", e - s }')")
}

# Each run writes into a fresh folder, as a first conversion or a first copy would; clearing the
# previous run's files is not timed.
fresh_output() {
  rm -rf "$1/SGF"
}
fresh_copy() {
  rm -rf "$work/copy"
  mkdir "$work/copy"
}

median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

batch_files=("$work"/batch/*.ugf)
cli_batch=() cp_batch=() cli_large=() cp_large=() cli_medium=() cli_equals=() cp_equals=()
# A single record is converted on one processor whatever the machine has: it is timed so, and cp
# beside it too.
one=(taskset -c 0)
# Round 0 is not counted: it brings the binaries and the inputs into memory for every timed run.
for round in $(seq 0 "$repetitions"); do
  fresh_output "$work/batch"
  timed cli_batch "$cli" "$work/batch"
  fresh_copy
  timed cp_batch cp "${batch_files[@]}" "$work/copy/"
  fresh_output "$work/large"
  timed cli_large "${one[@]}" "$cli" "$work/large"
  fresh_copy
  timed cp_large "${one[@]}" cp "$work/large/large.ugf" "$work/copy/"
  fresh_output "$work/medium"
  timed cli_medium "${one[@]}" "$cli" "$work/medium"
  fresh_output "$work/equals"
  timed cli_equals "${one[@]}" "$cli" "$work/equals"
  fresh_copy
  timed cp_equals "${one[@]}" cp "$work/equals/equals.ugf" "$work/copy/"
  if [ "$round" -eq 0 ]; then
    cli_batch=() cp_batch=() cli_large=() cp_large=() cli_medium=() cli_equals=() cp_equals=()
  fi
done
rm -rf "$work/copy"
# Peak resident memory of one conversion of each 100 MB shape, the median of three runs, in KiB.
peak_kb() {
  local folder=$1 runs=()
  for _ in 1 2 3; do
    rm -rf "$folder/SGF"
    /usr/bin/time -f %M -o "$work/peak" "$cli" "$folder" >/dev/null
    runs+=("$(cat "$work/peak")")
  done
  rm -rf "$folder/SGF"
  median "${runs[@]}"
}
m_peak_kb=$(peak_kb "$work/large")
worst_peak_kb=0 worst_shape=""
for shape in equals escapes breaks; do
  peak=$(peak_kb "$work/$shape")
  if [ "$peak" -gt "$worst_peak_kb" ]; then worst_peak_kb=$peak worst_shape=$shape; fi
done

# The window's start: each program is a benchmark build that ends once its first frame is painted,
# started in turn in the batch's folder (500 records to count) under one Xvfb; round 0 is again
# not counted.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "bench: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
DISPLAY=":$(cat "$work/display")"
QT_QPA_PLATFORM=xcb
XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export DISPLAY QT_QPA_PLATFORM XDG_RUNTIME_DIR
first_frame_window=$PWD/build-bench/bench/ugf2sgf_first_frame
first_frame_hello=$PWD/build-bench/bench/hello_window_first_frame
window_start=() hello_start=()
pushd "$work/batch" >/dev/null
for round in $(seq 0 "$repetitions"); do
  timed window_start "$first_frame_window"
  timed hello_start "$first_frame_hello"
  if [ "$round" -eq 0 ]; then
    window_start=() hello_start=()
  fi
done
popd >/dev/null
kill "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

missed=0
# figure NAME DETAIL RATIO TARGET: one line, with PASS or MISS.
figure() {
  local verdict
  verdict=$(awk -v r="$3" -v t="$4" 'BEGIN { print (r <= t) ? "PASS" : "MISS" }')
  [ "$verdict" = PASS ] || missed=1
  printf '%-13s %-52s %6.2fx  (target <= %sx)  %s\n' "$1" "$2" "$3" "$4" "$verdict"
}
ms() { awk -v s="$1" 'BEGIN { printf "%.1f ms", s * 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", a / b }'; }

m_cli_batch=$(median "${cli_batch[@]}")
m_cp_batch=$(median "${cp_batch[@]}")
m_cli_large=$(median "${cli_large[@]}")
m_cp_large=$(median "${cp_large[@]}")
m_cli_medium=$(median "${cli_medium[@]}")
m_cli_equals=$(median "${cli_equals[@]}")
m_cp_equals=$(median "${cp_equals[@]}")
m_window_start=$(median "${window_start[@]}")
m_hello_start=$(median "${hello_start[@]}")

echo
echo "== The whole program against cp (medians of $repetitions runs)"
figure batch "500 x 3 KB: ugf2sgf-cli $(ms "$m_cli_batch"), cp $(ms "$m_cp_batch")" \
  "$(ratio "$m_cli_batch" "$m_cp_batch")" 1.1
figure "large record" "100 MB, one processor: ugf2sgf-cli $(ms "$m_cli_large"), cp $(ms "$m_cp_large")" \
  "$(ratio "$m_cli_large" "$m_cp_large")" 4
figure scaling "ugf2sgf-cli 100 MB $(ms "$m_cli_large"), 10 MB $(ms "$m_cli_medium")" \
  "$(ratio "$m_cli_large" "$m_cli_medium")" 11
figure memory "peak $((m_peak_kb / 1024)) MiB resident, 100 MB record of move lines" \
  "$(ratio "$((m_peak_kb * 1024))" "$large_bytes")" 1.1
figure "any shape" "peak $((worst_peak_kb / 1024)) MiB resident, 100 MB of the worst shape: $worst_shape" \
  "$(ratio "$((worst_peak_kb * 1024))" "$large_bytes")" 2.1
figure '"=" record' "100 MB of \"=\", one processor: ugf2sgf-cli $(ms "$m_cli_equals"), cp $(ms "$m_cp_equals")" \
  "$(ratio "$m_cli_equals" "$m_cp_equals")" 4
figure window "to the first frame: ugf2sgf $(ms "$m_window_start"), hello-world $(ms "$m_hello_start")" \
  "$(ratio "$m_window_start" "$m_hello_start")" 1.2

# The UTF-8 output against the default output of the same 500 records, side by side in each round.
utf8_batch=() default_batch=()
for round in $(seq 0 "$repetitions"); do
  fresh_output "$work/batch"
  timed default_batch "$cli" "$work/batch"
  fresh_output "$work/batch"
  timed utf8_batch "$cli" --utf8 "$work/batch"
  if [ "$round" -eq 0 ]; then
    utf8_batch=() default_batch=()
  fi
done
m_utf8_batch=$(median "${utf8_batch[@]}")
m_default_batch=$(median "${default_batch[@]}")
echo
echo "== The UTF-8 output against the default output (medians of $repetitions runs)"
figure utf8 "500 x 3 KB: --utf8 $(ms "$m_utf8_batch"), default $(ms "$m_default_batch")" \
  "$(ratio "$m_utf8_batch" "$m_default_batch")" 1.3

# A tree of 20,000 records of about 3 KB in 200 folders: ugf2sgf-cli -r on every core against
# cp -r of the tree (the records alone, no outputs of an earlier run), and -j 2 against -j 1,
# side by side in each round.
"$make_records" tree "$work/tree" 200 20000 250
fresh_tree_outputs() {
  find "$work/tree" -name SGF -type d -prune -exec rm -rf {} +
}
cli_tree=() cp_tree=() cli_tree_j1=() cli_tree_j2=()
for round in $(seq 0 "$repetitions"); do
  fresh_tree_outputs
  timed cli_tree "$cli" -r "$work/tree"
  fresh_tree_outputs
  rm -rf "$work/tree-copy"
  timed cp_tree cp -r "$work/tree" "$work/tree-copy"
  fresh_tree_outputs
  timed cli_tree_j1 "$cli" -r -j 1 "$work/tree"
  fresh_tree_outputs
  timed cli_tree_j2 "$cli" -r -j 2 "$work/tree"
  if [ "$round" -eq 0 ]; then
    cli_tree=() cp_tree=() cli_tree_j1=() cli_tree_j2=()
  fi
done
rm -rf "$work/tree-copy"
# On a machine shared with other work, -j 2 gets the second processor only when no one else
# holds it: the processor time of one more run against its wall-clock time says how much it got.
fresh_tree_outputs
/usr/bin/time -f %P -o "$work/tree-processors" "$cli" -r -j 2 "$work/tree" >/dev/null
m_cli_tree=$(median "${cli_tree[@]}")
m_cp_tree=$(median "${cp_tree[@]}")
m_cli_tree_j1=$(median "${cli_tree_j1[@]}")
m_cli_tree_j2=$(median "${cli_tree_j2[@]}")

echo
echo "== A tree of 20,000 records in 200 folders, $(nproc) processors (medians of $repetitions runs)"
figure tree "ugf2sgf-cli -r $(ms "$m_cli_tree"), cp -r $(ms "$m_cp_tree")" \
  "$(ratio "$m_cli_tree" "$m_cp_tree")" 1.0
# At least 1.6 x faster on two jobs: at most 1 / 1.6 of the time of one.
figure "two jobs" "-r -j 2 $(ms "$m_cli_tree_j2"), -j 1 $(ms "$m_cli_tree_j1") (1.6 x faster)" \
  "$(ratio "$m_cli_tree_j2" "$m_cli_tree_j1")" 0.625
echo "              (-r -j 2 kept $(cat "$work/tree-processors") of one processor busy)"
exit "$missed"
