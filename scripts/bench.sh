#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks and runs them all: first the conversion alone
# against memcpy (bytes per second), then the whole program against cp of the same files, timed
# side by side in the same run, and the window's start against a Qt Widgets hello-world under
# Xvfb, with one line per figure: its measure, its target, PASS or MISS.
# Exits 1 when a figure misses its target. BENCH_REPETITIONS sets the number of timed runs
# (default 9; each figure takes their median).
#   scripts/bench.sh --against REVISION   also builds the programs of REVISION (a landed release,
#       say) and times them beside this tree's in every round, in turns, each figure printing the
#       other build's ratio after its own; the verdicts are this tree's.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."

against=""
if [ "${1:-}" = --against ]; then
  against=$(git rev-parse --verify "${2:?bench.sh: --against needs a revision}^{commit}")
fi

scripts/install-dependencies.sh bench
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DUGF2SGF_BENCH=ON -DUGF2SGF_TESTS=OFF >/dev/null
cmake --build build-bench

cli=$PWD/build-bench/src/cli/ugf2sgf-cli
first_frame_window=$PWD/build-bench/bench/ugf2sgf_first_frame
against_cli="" against_first_frame=""
if [ -n "$against" ]; then
  # The other revision's sources are unpacked once, so that its build is redone only when it changes.
  if [ "$(cat build-bench-against/revision 2>/dev/null)" != "$against" ]; then
    rm -rf build-bench-against
    mkdir -p build-bench-against/source
    git archive "$against" | tar -x -C build-bench-against/source
    echo "$against" >build-bench-against/revision
  fi
  cmake -S build-bench-against/source -B build-bench-against/build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DUGF2SGF_BENCH=ON -DUGF2SGF_TESTS=OFF >/dev/null
  cmake --build build-bench-against/build --target ugf2sgf-cli ugf2sgf_first_frame
  against_cli=$PWD/build-bench-against/build/src/cli/ugf2sgf-cli
  against_first_frame=$PWD/build-bench-against/build/bench/ugf2sgf_first_frame
  echo "== Held against ${against:0:12}, timed in turns with this tree's build"
fi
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

# Runs a command, its output dropped and what it says on standard error shown only when it fails:
# the runner warns on every run of the shapes that hold no game.
quietly() {
  "$@" >/dev/null 2>"$work/said" || { cat "$work/said" >&2; return 1; }
}

# Runs a command once, quietly, and appends its wall-clock seconds to the named array.
timed() {
  local -n into=$1
  shift
  local start=$EPOCHREALTIME
  quietly "$@"
  local end=$EPOCHREALTIME
  into+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", e - s }')")
}

# Each run writes into a fresh folder, as a first conversion or a first copy would; clearing the
# previous run's files (every SGF folder below, for a tree) is not timed.
fresh_output() {
  find "$1" -name SGF -type d -prune -exec rm -rf {} +
}
fresh_copy() {
  rm -rf "$work/copy"
  mkdir "$work/copy"
}
# timed_program NAME PROGRAM FOLDER COMMAND...: the command, in which the word PROGRAM stands for
# the program PROGRAM of this tree's build, run on fresh outputs of FOLDER and timed into the array
# NAME; with --against, also with the other build's program in its place, timed into
# NAME_against. Which of the two goes first alternates with the round, so that neither always
# finds the caches as the other left them.
timed_program() {
  local name=$1 program=$2 folder=$3
  shift 3
  local runs=("$name=$program")
  if [ -n "$against" ]; then
    local other=$against_cli
    [ "$program" = "$cli" ] || other=$against_first_frame
    if [ $((round % 2)) -eq 0 ]; then
      runs+=("${name}_against=$other")
    else
      runs=("${name}_against=$other" "${runs[@]}")
    fi
  fi
  local run
  for run in "${runs[@]}"; do
    fresh_output "$folder"
    timed "${run%%=*}" "${@/#PROGRAM/${run#*=}}"
  done
}

median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

batch_files=("$work"/batch/*.ugf)
# Empties the named arrays and their _against twins: round 0 of each loop is not counted.
forget() {
  local name
  for name in "$@"; do
    declare -ga "$name=()" "${name}_against=()"
  done
}
round=0
forget cli_batch cp_batch cli_large cp_large cli_medium cli_equals cp_equals
# A single record is converted on one processor whatever the machine has: it is timed so, and cp
# beside it too.
one=(taskset -c 0)
# Round 0 is not counted: it brings the binaries and the inputs into memory for every timed run.
for round in $(seq 0 "$repetitions"); do
  timed_program cli_batch "$cli" "$work/batch" PROGRAM "$work/batch"
  fresh_copy
  timed cp_batch cp "${batch_files[@]}" "$work/copy/"
  timed_program cli_large "$cli" "$work/large" "${one[@]}" PROGRAM "$work/large"
  fresh_copy
  timed cp_large "${one[@]}" cp "$work/large/large.ugf" "$work/copy/"
  timed_program cli_medium "$cli" "$work/medium" "${one[@]}" PROGRAM "$work/medium"
  timed_program cli_equals "$cli" "$work/equals" "${one[@]}" PROGRAM "$work/equals"
  fresh_copy
  timed cp_equals "${one[@]}" cp "$work/equals/equals.ugf" "$work/copy/"
  if [ "$round" -eq 0 ]; then
    forget cli_batch cp_batch cli_large cp_large cli_medium cli_equals cp_equals
  fi
done
rm -rf "$work/copy"
# Peak resident memory of one conversion of each 100 MB shape, the median of three runs, in KiB.
peak_kb() {
  local program=$1 folder=$2 runs=()
  for _ in 1 2 3; do
    rm -rf "$folder/SGF"
    quietly /usr/bin/time -f %M -o "$work/peak" "$program" "$folder"
    runs+=("$(cat "$work/peak")")
  done
  rm -rf "$folder/SGF"
  median "${runs[@]}"
}
# worst_peak PROGRAM: "KiB shape" of the shape that takes the most memory.
worst_peak() {
  local worst=0 worst_shape="" shape peak
  for shape in equals escapes breaks; do
    peak=$(peak_kb "$1" "$work/$shape")
    if [ "$peak" -gt "$worst" ]; then worst=$peak worst_shape=$shape; fi
  done
  echo "$worst $worst_shape"
}
m_peak_kb=$(peak_kb "$cli" "$work/large")
read -r worst_peak_kb worst_shape < <(worst_peak "$cli")
if [ -n "$against" ]; then
  m_peak_kb_against=$(peak_kb "$against_cli" "$work/large")
  read -r worst_peak_kb_against _ < <(worst_peak "$against_cli")
fi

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
first_frame_hello=$PWD/build-bench/bench/hello_window_first_frame
forget window_start hello_start
pushd "$work/batch" >/dev/null
for round in $(seq 0 "$repetitions"); do
  timed_program window_start "$first_frame_window" "$work/batch" PROGRAM
  timed hello_start "$first_frame_hello"
  if [ "$round" -eq 0 ]; then
    forget window_start hello_start
  fi
done
popd >/dev/null
kill "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

missed=0
# figure NAME DETAIL RATIO TARGET [OTHER]: one line, with PASS or MISS, and with --against the
# other build's ratio OTHER after it.
figure() {
  local verdict
  verdict=$(awk -v r="$3" -v t="$4" 'BEGIN { print (r <= t) ? "PASS" : "MISS" }')
  [ "$verdict" = PASS ] || missed=1
  printf '%-13s %-52s %6.2fx  (target <= %sx)  %s' "$1" "$2" "$3" "$4" "$verdict"
  if [ -n "${5:-}" ]; then printf '  %s %.2fx' "${against:0:7}" "$5"; fi
  echo
}
ms() { awk -v s="$1" 'BEGIN { printf "%.1f ms", s * 1000 }'; }
# ratio A B: A / B, or nothing when A is nothing (a figure of the other build without --against).
ratio() { if [ -n "$1" ]; then awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", a / b }'; fi; }
# m NAME: the median of the array NAME, or nothing when it is empty (the other build's twin
# without --against).
m() {
  local -n of=$1
  if [ "${#of[@]}" -gt 0 ]; then median "${of[@]}"; fi
}
# kb_ratio KIB: a peak in KiB against the 100 MB record, or nothing.
kb_ratio() { if [ -n "$1" ]; then ratio "$(($1 * 1024))" "$large_bytes"; fi; }

m_cli_batch=$(m cli_batch) m_cli_batch_against=$(m cli_batch_against)
m_cp_batch=$(m cp_batch)
m_cli_large=$(m cli_large) m_cli_large_against=$(m cli_large_against)
m_cp_large=$(m cp_large)
m_cli_medium=$(m cli_medium) m_cli_medium_against=$(m cli_medium_against)
m_cli_equals=$(m cli_equals) m_cli_equals_against=$(m cli_equals_against)
m_cp_equals=$(m cp_equals)
m_window_start=$(m window_start) m_window_start_against=$(m window_start_against)
m_hello_start=$(m hello_start)

echo
echo "== The whole program against cp (medians of $repetitions runs)"
figure batch "500 x 3 KB: ugf2sgf-cli $(ms "$m_cli_batch"), cp $(ms "$m_cp_batch")" \
  "$(ratio "$m_cli_batch" "$m_cp_batch")" 1.1 "$(ratio "$m_cli_batch_against" "$m_cp_batch")"
figure "large record" "100 MB, one processor: ugf2sgf-cli $(ms "$m_cli_large"), cp $(ms "$m_cp_large")" \
  "$(ratio "$m_cli_large" "$m_cp_large")" 4 "$(ratio "$m_cli_large_against" "$m_cp_large")"
figure scaling "ugf2sgf-cli 100 MB $(ms "$m_cli_large"), 10 MB $(ms "$m_cli_medium")" \
  "$(ratio "$m_cli_large" "$m_cli_medium")" 11 "$(ratio "$m_cli_large_against" "$m_cli_medium_against")"
figure memory "peak $((m_peak_kb / 1024)) MiB resident, 100 MB record of move lines" \
  "$(kb_ratio "$m_peak_kb")" 1.1 "$(kb_ratio "${m_peak_kb_against:-}")"
figure "any shape" "peak $((worst_peak_kb / 1024)) MiB resident, 100 MB of the worst shape: $worst_shape" \
  "$(kb_ratio "$worst_peak_kb")" 2.1 "$(kb_ratio "${worst_peak_kb_against:-}")"
figure '"=" record' "100 MB of \"=\", one processor: ugf2sgf-cli $(ms "$m_cli_equals"), cp $(ms "$m_cp_equals")" \
  "$(ratio "$m_cli_equals" "$m_cp_equals")" 4 "$(ratio "$m_cli_equals_against" "$m_cp_equals")"
figure window "to the first frame: ugf2sgf $(ms "$m_window_start"), hello-world $(ms "$m_hello_start")" \
  "$(ratio "$m_window_start" "$m_hello_start")" 1.2 "$(ratio "$m_window_start_against" "$m_hello_start")"

# The UTF-8 output against the default output of the same 500 records, side by side in each round.
forget utf8_batch default_batch
for round in $(seq 0 "$repetitions"); do
  timed_program default_batch "$cli" "$work/batch" PROGRAM "$work/batch"
  timed_program utf8_batch "$cli" "$work/batch" PROGRAM --utf8 "$work/batch"
  if [ "$round" -eq 0 ]; then
    forget utf8_batch default_batch
  fi
done
m_utf8_batch=$(m utf8_batch) m_utf8_batch_against=$(m utf8_batch_against)
m_default_batch=$(m default_batch) m_default_batch_against=$(m default_batch_against)
echo
echo "== The UTF-8 output against the default output (medians of $repetitions runs)"
figure utf8 "500 x 3 KB: --utf8 $(ms "$m_utf8_batch"), default $(ms "$m_default_batch")" \
  "$(ratio "$m_utf8_batch" "$m_default_batch")" 1.3 "$(ratio "$m_utf8_batch_against" "$m_default_batch_against")"

# A tree of 20,000 records of about 3 KB in 200 folders: ugf2sgf-cli -r on every core against
# cp -r of the tree (the records alone, no outputs of an earlier run), and -j 2 against -j 1,
# side by side in each round.
"$make_records" tree "$work/tree" 200 20000 250
forget cli_tree cp_tree cli_tree_j1 cli_tree_j2
for round in $(seq 0 "$repetitions"); do
  timed_program cli_tree "$cli" "$work/tree" PROGRAM -r "$work/tree"
  fresh_output "$work/tree"
  rm -rf "$work/tree-copy"
  timed cp_tree cp -r "$work/tree" "$work/tree-copy"
  timed_program cli_tree_j1 "$cli" "$work/tree" PROGRAM -r -j 1 "$work/tree"
  timed_program cli_tree_j2 "$cli" "$work/tree" PROGRAM -r -j 2 "$work/tree"
  if [ "$round" -eq 0 ]; then
    forget cli_tree cp_tree cli_tree_j1 cli_tree_j2
  fi
done
rm -rf "$work/tree-copy"
# On a machine shared with other work, -j 2 gets the second processor only when no one else
# holds it: the processor time of one more run against its wall-clock time says how much it got.
fresh_output "$work/tree"
/usr/bin/time -f %P -o "$work/tree-processors" "$cli" -r -j 2 "$work/tree" >/dev/null
m_cli_tree=$(m cli_tree) m_cli_tree_against=$(m cli_tree_against)
m_cp_tree=$(m cp_tree)
m_cli_tree_j1=$(m cli_tree_j1) m_cli_tree_j1_against=$(m cli_tree_j1_against)
m_cli_tree_j2=$(m cli_tree_j2) m_cli_tree_j2_against=$(m cli_tree_j2_against)

echo
echo "== A tree of 20,000 records in 200 folders, $(nproc) processors (medians of $repetitions runs)"
figure tree "ugf2sgf-cli -r $(ms "$m_cli_tree"), cp -r $(ms "$m_cp_tree")" \
  "$(ratio "$m_cli_tree" "$m_cp_tree")" 1.0 "$(ratio "$m_cli_tree_against" "$m_cp_tree")"
# At least 1.6 x faster on two jobs: at most 1 / 1.6 of the time of one.
figure "two jobs" "-r -j 2 $(ms "$m_cli_tree_j2"), -j 1 $(ms "$m_cli_tree_j1") (1.6 x faster)" \
  "$(ratio "$m_cli_tree_j2" "$m_cli_tree_j1")" 0.625 "$(ratio "$m_cli_tree_j2_against" "$m_cli_tree_j1_against")"
echo "              (-r -j 2 kept $(cat "$work/tree-processors") of one processor busy)"
exit "$missed"
