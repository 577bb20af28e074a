#!/usr/bin/env bash
# Builds ugf2sgf-cli.exe and its tests with the windows preset (Debian's MinGW-w64) and runs the
# tests under wine, in the build folder's own wine prefix; then runs the .exe under wine and the
# Linux runner side by side on copies of examples/, under their own names and under Japanese
# ones, with failures among them, in both encodings, one folder and -r: outputs, standard output,
# exit codes and messages must be the same, byte for byte, the messages with the system's
# separator (".\SGF\a.sgf" for "./SGF/a.sgf").
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh all

# The window's tests and the window below need a display: a virtual one of this run's own.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
[ -s "$display_file" ] || { echo "test-windows: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$display_file")"
rm -f "$display_file"

cmake --preset windows -DUGF2SGF_WERROR=ON >/dev/null
cmake --build build-windows -j2
ctest --test-dir build-windows --output-on-failure -j2

# The Linux runner that the .exe is held against: the one of build/ (the native preset), as
# scripts/test.sh built it, or built here if there is none yet.
[ -f build/CMakeCache.txt ] || cmake --preset native >/dev/null
cmake --build build --target ugf2sgf-cli

linux_runner=$PWD/build/src/cli/ugf2sgf-cli
windows_runner=$PWD/build-windows/src/cli/ugf2sgf-cli.exe
wine_run=$PWD/scripts/wine-run.sh
export WINEPREFIX=$PWD/build-windows/wineprefix
windows_window=$PWD/build-windows/src/app/ugf2sgf.exe
for program in "$windows_runner" "$windows_window"; do
  objdump_dlls=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
  echo "$(basename "$program") imports: $objdump_dlls"
  for dll in $objdump_dlls; do
    case $dll in
      kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | shell32.dll | gdi32.dll | comctl32.dll | ole32.dll) ;;
      *) echo "$(basename "$program") imports $dll, which is not Windows' own" >&2; exit 1 ;;
    esac
  done
done

work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"; kill "$xvfb_pid" 2>/dev/null || true' EXIT

# Whether the process ends within the seconds given; it is left running when it does not.
ends_within() {
  for _ in $(seq 1 $(($1 * 10))); do kill -0 "$2" 2>/dev/null || return 0; sleep 0.1; done
  ! kill -0 "$2" 2>/dev/null
}

# The records: the examples under their own names, again under Japanese ones in a folder with a
# Japanese name below them, a record whose output has a folder in its place, and a link to a
# folder.
make_records() {
  local top=$1
  mkdir -p "$top/対局 二〇二〇" "$top/failing"
  cp examples/*.ugf "$top/"
  local n=1
  for record in examples/*.ugf; do
    cp "$record" "$top/対局 二〇二〇/棋譜 第${n}局.ugf"
    n=$((n + 1))
  done
  cp examples/club-ladder-game.ugf "$top/failing/読めない.ugf"
  mkdir -p "$top/failing/SGF/読めない.sgf"
  # A link to a folder, which a tree run does not enter (wine shows it as a reparse point).
  ln -s "対局 二〇二〇" "$top/linked"
}

failures=0
# Runs both runners in a fresh copy each with the arguments given, inside FOLDER of the copy.
compare() {
  local folder=$1
  shift
  local side
  for side in linux windows; do
    rm -rf "$work/$side"
    make_records "$work/$side"
    (
      cd "$work/$side/$folder"
      set +e
      if [ $side = linux ]; then
        "$linux_runner" "$@" >"$work/$side.out" 2>"$work/$side.err"
      else
        "$wine_run" "$windows_runner" "$@" >"$work/$side.out" 2>"$work/$side.err"
      fi
      echo $? >"$work/$side.code"
    )
  done
  # The same messages, with the system's separator.
  tr '/' '\\' <"$work/linux.err" >"$work/linux.err.windows"
  local what="in $folder: ugf2sgf-cli $*"
  if ! cmp -s "$work/linux.out" "$work/windows.out"; then
    echo "FAIL $what: standard output differs"; diff "$work/linux.out" "$work/windows.out" || true; failures=$((failures + 1))
  elif ! cmp -s "$work/linux.err.windows" "$work/windows.err"; then
    echo "FAIL $what: messages differ"; diff "$work/linux.err.windows" "$work/windows.err" || true; failures=$((failures + 1))
  elif ! cmp -s "$work/linux.code" "$work/windows.code"; then
    echo "FAIL $what: exit codes $(cat "$work/linux.code") and $(cat "$work/windows.code")"; failures=$((failures + 1))
  elif ! diff -r "$work/linux" "$work/windows" >/dev/null; then
    echo "FAIL $what: outputs differ"; diff -r "$work/linux" "$work/windows" | head; failures=$((failures + 1))
  else
    echo "same: $what (exit code $(cat "$work/linux.code"), $(find "$work/windows" -name '*.sgf' -type f | wc -l) outputs)"
  fi
}

compare . --help
compare . --version
for encoding in "" --utf8; do
  compare . $encoding
  compare . $encoding "対局 二〇二〇"
  compare "対局 二〇二〇" $encoding
  compare failing $encoding
  compare . -r $encoding
  compare . -r -j 1 $encoding
done

# One record alone in a folder that SETUP prepares (given the side's folder), as the run stops at
# its first failure and the two systems list a folder in orders of their own.
compare_one_record() {
  local what=$1 setup=$2 side
  for side in linux windows; do
    rm -rf "$work/$side"
    mkdir -p "$work/$side"
    cp examples/club-ladder-game.ugf "$work/$side/"
    $setup "$work/$side"
  done
  (cd "$work/linux" && code=0 && { "$linux_runner" >"$work/linux.out" 2>"$work/linux.err" || code=$?; } && echo $code >"$work/linux.code")
  (cd "$work/windows" && code=0 && { "$wine_run" "$windows_runner" >"$work/windows.out" 2>"$work/windows.err" || code=$?; } && echo $code >"$work/windows.code")
  tr '/' '\\' <"$work/linux.err" >"$work/linux.err.windows"
  if cmp -s "$work/linux.err.windows" "$work/windows.err" && cmp -s "$work/linux.code" "$work/windows.code" \
    && diff -r "$work/linux" "$work/windows" >/dev/null; then
    echo "same: $what ($(cat "$work/windows.err"))"
  else
    echo "FAIL $what"; diff "$work/linux.err.windows" "$work/windows.err" || true; failures=$((failures + 1))
  fi
}

# The read-only old output: Linux refuses a file without write permission, and wine shows such a
# file with the read-only attribute.
read_only_old_output() {
  mkdir -p "$1/SGF"
  printf 'old' >"$1/SGF/club-ladder-game.sgf"
  chmod a-w "$1/SGF/club-ladder-game.sgf"
}
compare_one_record "a read-only old output" read_only_old_output

# A link to a folder elsewhere in the SGF folder's place: never entered, so nothing is written
# where it leads (wine shows a link as a reparse point).
sgf_folder_linked_elsewhere() {
  mkdir -p "$1/elsewhere"
  ln -s elsewhere "$1/SGF"
}
compare_one_record "a link in the SGF folder's place" sgf_folder_linked_elsewhere
if [ -n "$(ls -A "$work/windows/elsewhere")" ]; then
  echo "FAIL a link in the SGF folder's place: written where it leads"; failures=$((failures + 1))
fi

# Ctrl+C in the middle of a save (wine gives SIGINT to the console's control handler): the
# temporary file is removed and no output is left. The case fails unless the interrupt came while
# the save was under way: its temporary file seen, the interrupt sent, the run ended by it (not 0)
# and no output written.
rm -rf "$work/interrupted" && mkdir -p "$work/interrupted"
# The save of this record takes a tenth of a second or so: the process is found first, and the
# interrupt sent as soon as the temporary file is seen.
{ printf '[Header]\nPlayerB=x\n[Data]\n'; yes 'PD,B1,0' | head -n 24000000 || true; } >"$work/interrupted/large.ugf"
(cd "$work/interrupted" && exec "$wine_run" "$windows_runner" --utf8 >/dev/null 2>&1) &
runner=$!
pid=
seen=no
for _ in $(seq 1 3000); do
  [ -n "$pid" ] || pid=$(pgrep -f "^$windows_runner" | head -1 || true)
  if [ -n "$pid" ] && ls "$work/interrupted/SGF/".ugf2sgf-*.tmp >/dev/null 2>&1; then seen=yes; break; fi
  sleep 0.01
done
sent=no
[ $seen = no ] || ! kill -INT "$pid" 2>/dev/null || sent=yes
code=0
wait $runner || code=$?
left=$(find "$work/interrupted/SGF" -name '.ugf2sgf-*' 2>/dev/null | wc -l)
if [ $sent = no ] || [ $code -eq 0 ] || [ -e "$work/interrupted/SGF/large.sgf" ]; then
  echo "FAIL Ctrl+C during a save: the save was not interrupted (its temporary file seen: $seen," \
    "interrupt sent: $sent, exit code $code, output written: $([ -e "$work/interrupted/SGF/large.sgf" ] && echo yes || echo no))"
  failures=$((failures + 1))
elif [ "$left" -ne 0 ]; then
  echo "FAIL Ctrl+C during a save: exit code $code, $left temporary files left"; failures=$((failures + 1))
else
  echo "Ctrl+C during a save: no temporary file left (exit code $code)"
fi

# Ctrl+C at any moment of a tree run on two threads, sixteen times: whatever its saves were doing,
# making, writing or renaming their temporary files, none is left.
rm -rf "$work/interrupts" && mkdir -p "$work/interrupts"
for f in $(seq 1 20); do
  mkdir "$work/interrupts/club$f"
  for r in $(seq 1 50); do cp examples/club-ladder-game.ugf "$work/interrupts/club$f/game$r.ugf"; done
done
interrupts_leaving=0
interrupts_hanging=0
for attempt in $(seq 1 16); do
  rm -rf "$work"/interrupts/*/SGF
  (cd "$work/interrupts" && exec "$wine_run" "$windows_runner" -r -j 2 >/dev/null 2>&1) &
  runner=$!
  pid=
  for _ in $(seq 1 3000); do
    [ -n "$pid" ] || pid=$(pgrep -f "^$windows_runner" | head -1 || true)
    [ -n "$pid" ] && [ -d "$work/interrupts/club1/SGF" ] && break
    sleep 0.01
  done
  # Once the saves are under way, at a moment of its own for each attempt.
  sleep "0.$((RANDOM % 400))"
  [ -z "$pid" ] || kill -INT "$pid" 2>/dev/null || true
  # A run that has not ended 30 s after its Ctrl+C is killed. Under wine, now and then, the main
  # thread has ended (a zombie) while one thread of wine's waits on for ever: told, not failed.
  # A run whose main thread still runs fails.
  if ! ends_within 30 "$runner"; then
    case $(ps -o stat= -p "$runner") in
      Z*) echo "warning: Ctrl+C $attempt: the run's main thread ended, one of wine's threads did not; killed" ;;
      *) interrupts_hanging=$((interrupts_hanging + 1)); echo "Ctrl+C $attempt: the run did not end" ;;
    esac
    kill -KILL "$runner" 2>/dev/null || true
  fi
  wait $runner || true
  left=$(find "$work/interrupts" -name '.ugf2sgf-*' | wc -l)
  [ "$left" -eq 0 ] || { interrupts_leaving=$((interrupts_leaving + 1)); echo "Ctrl+C $attempt: $left temporary files left"; }
done
if [ $interrupts_hanging -ne 0 ]; then
  echo "FAIL Ctrl+C during a tree run: $interrupts_hanging of 16 runs did not end"; failures=$((failures + 1))
elif [ $interrupts_leaving -ne 0 ]; then
  echo "FAIL Ctrl+C during a tree run: $interrupts_leaving of 16 interrupts left temporary files"; failures=$((failures + 1))
else
  echo "Ctrl+C during a tree run, 16 times: no temporary file left"
fi

# Two runs of one folder at once, five times: each replaces what the other has just written, and
# neither reports a failure; the outputs are whole.
rm -rf "$work/together" && mkdir -p "$work/together"
for r in $(seq 1 1000); do cp examples/club-ladder-game.ugf "$work/together/game$r.ugf"; done
"$linux_runner" -r "$work/together" >/dev/null
mv "$work/together/SGF" "$work/together-expected"
runs_failing=0
for attempt in $(seq 1 5); do
  # The two runs by their own ids: the display started above is a job of this shell too.
  runs=()
  for run in 1 2; do
    (cd "$work/together" && exec "$wine_run" "$windows_runner" -r -j 2 >/dev/null 2>"$work/together.$run.err") &
    runs+=($!)
  done
  codes=
  for run in "${runs[@]}"; do code=0; wait "$run" || code=$?; codes="$codes $code"; done
  if [ "$codes" != " 0 0" ] || [ -s "$work/together.1.err" ] || [ -s "$work/together.2.err" ]; then
    runs_failing=$((runs_failing + 1))
    echo "two runs at once, $attempt: exit codes$codes, $(cat "$work"/together.?.err | grep -c ': ') failures"
  fi
done
if [ $runs_failing -ne 0 ] || ! diff -r "$work/together-expected" "$work/together/SGF" >/dev/null; then
  echo "FAIL two runs of one folder at once: $runs_failing of 5 reported failures"; failures=$((failures + 1))
else
  echo "two runs of one folder at once, 5 times: no failure, the outputs whole"
fi

# SGF folders swapped for links to a folder outside the tree while a run of 1,500 records on two
# threads goes on (wine shows a link made from Linux as a reparse point): what was held before the
# swap is written inside the folder moved away, what comes after fails, and nothing outside the
# records' folders is created, replaced or removed; no temporary file is left anywhere.
rm -rf "$work/swapped" && mkdir -p "$work/swapped/archive" "$work/swapped/outside"
for f in $(seq 1 30); do
  mkdir "$work/swapped/archive/club$f"
  for r in $(seq 1 50); do printf 'PlayerB=B%s\nPlayerW=W%s\n' "$f" "$r" >"$work/swapped/archive/club$f/game$r.ugf"; done
done
for r in $(seq 1 50); do printf 'not ours %s' "$r" >"$work/swapped/outside/game$r.sgf"; done
printf 'not ours' >"$work/swapped/outside/.ugf2sgf-NotOurs0.tmp"
cp -a "$work/swapped/outside" "$work/swapped/outside-before"
(cd "$work/swapped" && exec "$wine_run" "$windows_runner" -r -j 2 archive >/dev/null 2>/dev/null) &
runner=$!
swaps=0
while kill -0 $runner 2>/dev/null; do
  for sgf in "$work"/swapped/archive/club*/SGF; do
    if [ -d "$sgf" ] && [ ! -L "$sgf" ] && mv "$sgf" "$sgf-moved$swaps" 2>/dev/null; then
      ln -s "$work/swapped/outside" "$sgf"
      swaps=$((swaps + 1))
    fi
  done
done
wait $runner || true
left=$(find "$work/swapped/archive" -name '.ugf2sgf-*' | wc -l)
if [ $swaps -eq 0 ] || [ "$left" -ne 0 ] || ! diff -r "$work/swapped/outside-before" "$work/swapped/outside" >/dev/null; then
  echo "FAIL SGF folders swapped for links during a run: $swaps swaps, $left temporary files left, outside:"
  diff -r "$work/swapped/outside-before" "$work/swapped/outside" | head -5
  failures=$((failures + 1))
else
  echo "SGF folders swapped for links during a run ($swaps swaps): nothing outside touched, no temporary file left"
fi

# The window as a user meets it: ugf2sgf.exe started on a folder with a Japanese name, its button
# pressed from the keyboard, then "bye - bye"; the outputs are the Linux runner's, byte for byte,
# and the program ends with exit code 0.
rm -rf "$work/window" && mkdir -p "$work/window/対局" "$work/window-linux"
cp examples/*.ugf "$work/window/対局/"
cp examples/*.ugf "$work/window-linux/"
"$linux_runner" "$work/window-linux" >/dev/null
"$wine_run" "$windows_window" "$(LANG=C.UTF-8 LC_ALL=C.UTF-8 winepath -w "$work/window/対局" 2>/dev/null)" >/dev/null 2>&1 &
window_run=$!
find_window() {
  for _ in $(seq 1 200); do
    xdotool search --name "大量一括変換" 2>/dev/null | head -1 && return 0
    sleep 0.1
  done
  return 1
}
records=$(ls examples/*.ugf | wc -l)
window_code=none
# Keys typed on the keyboard: the window given the focus, then a key as the X server stamps it.
# (A key sent to a window with --window comes without a time, which wine replaces by a fixed one;
# the window takes it as input made before its run ended and drops it.)
press_space() { xdotool windowfocus --sync "$1" key space; }
if window=$(find_window); then
  press_space "$window"
  for _ in $(seq 1 200); do
    [ "$(ls "$work/window/対局/SGF" 2>/dev/null | wc -l)" -eq "$records" ] && break
    sleep 0.1
  done
  sleep 0.5
  press_space "$window"
  # A window that did not take the key would wait for ever: it is ended after 30 s, and fails.
  ends_within 30 "$window_run" || kill "$window_run" 2>/dev/null || true
  window_code=0
  wait $window_run || window_code=$?
else
  kill $window_run 2>/dev/null || true
fi
if [ "$window_code" = 0 ] && diff -r "$work/window-linux/SGF" "$work/window/対局/SGF" >/dev/null; then
  echo "same: ugf2sgf.exe on a folder, its button pressed twice (exit code 0, $records outputs)"
else
  echo "FAIL ugf2sgf.exe on a folder: exit code $window_code"; diff -r "$work/window-linux/SGF" "$work/window/対局/SGF" | head
  failures=$((failures + 1))
fi

# A double-click on the button converts once: the window stays open at "UGF ==> SGF OK", and the
# next click closes it with exit code 0.
rm -rf "$work/double-click" && mkdir -p "$work/double-click"
cp examples/*.ugf "$work/double-click/"
"$wine_run" "$windows_window" "$(LANG=C.UTF-8 LC_ALL=C.UTF-8 winepath -w "$work/double-click" 2>/dev/null)" >/dev/null 2>&1 &
window_run=$!
double_click=none
if window=$(find_window); then
  # The button's middle, in the window's client area at 96 pixels per inch.
  xdotool mousemove --window "$window" 163 162 click --repeat 2 --delay 80 1
  for _ in $(seq 1 200); do
    [ "$(ls "$work/double-click/SGF" 2>/dev/null | wc -l)" -eq "$records" ] && break
    sleep 0.1
  done
  sleep 1
  if kill -0 $window_run 2>/dev/null; then
    double_click=open
    xdotool mousemove --window "$window" 163 162 click 1
    ends_within 30 "$window_run" || kill "$window_run" 2>/dev/null || true
    wait $window_run || double_click=$?
  else
    double_click=closed
  fi
else
  kill $window_run 2>/dev/null || true
fi
if [ "$double_click" = open ] && [ "$(ls "$work/double-click/SGF" | wc -l)" -eq "$records" ]; then
  echo "ugf2sgf.exe: a double-click on its button converted once and left the window open; one more click closed it"
else
  echo "FAIL ugf2sgf.exe double-clicked: the window was $double_click after the double-click"
  failures=$((failures + 1))
fi

# Explorer's entry on a folder's background, clicked at a drive's root: "%V" in quotes gives
# "Q:\"", which ugf2sgf.exe must take as the root Q:\ (here a drive that does not exist, so that
# the program refuses it before its window, in a box as well, which is closed as a user would);
# a batch file passes the line on as Explorer makes it.
printf '@"%s" --utf8 -- "Q:\\"\r\n' "$(LANG=C.UTF-8 LC_ALL=C.UTF-8 winepath -w "$windows_window" 2>/dev/null)" >"$work/drive-root.bat"
drive_code=0
"$wine_run" cmd /c "$(LANG=C.UTF-8 LC_ALL=C.UTF-8 winepath -w "$work/drive-root.bat" 2>/dev/null)" >"$work/drive-root.out" 2>"$work/drive-root.err" &
drive_run=$!
for _ in $(seq 1 200); do
  box=$(xdotool search --name '^ugf2sgf$' 2>/dev/null | head -1) && [ -n "$box" ] && break
  kill -0 $drive_run 2>/dev/null || break
  sleep 0.1
done
[ -n "${box:-}" ] && xdotool key --window "$box" Return
wait $drive_run || drive_code=$?
if [ -z "${box:-}" ]; then
  echo "FAIL ugf2sgf.exe given \"Q:\\\": no box told the refusal (exit code $drive_code)"
  failures=$((failures + 1))
elif grep -qxF 'ugf2sgf: not a folder: Q:\' <(cat "$work/drive-root.err" "$work/drive-root.out" | tr -d '\r'); then
  echo "same: ugf2sgf.exe given \"Q:\\\" by a drive root's background entry takes the root Q:\\"
else
  echo "FAIL ugf2sgf.exe given \"Q:\\\": $(tr -d '\r' <"$work/drive-root.err" | grep -a 'ugf2sgf:' | head -1) (exit code $drive_code)"
  failures=$((failures + 1))
fi

if [ $failures -gt 0 ]; then
  echo "$failures comparisons of the .exe programs with the Linux runner failed" >&2
  exit 1
fi
echo "ugf2sgf-cli.exe and ugf2sgf.exe under wine: every comparison with the Linux runner the same"

# The installer and the zip, tried as a user would.
scripts/check-windows-package.sh build-windows
# Both programs and the installer signed with a throwaway certificate.
scripts/check-signing.sh build-windows
