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

cmake -S . -B build-windows-native -G Ninja -DUGF2SGF_WINDOW=OFF -DUGF2SGF_TESTS=OFF -DUGF2SGF_WERROR=ON >/dev/null
cmake --build build-windows-native --target ugf2sgf-cli

linux_runner=$PWD/build-windows-native/src/cli/ugf2sgf-cli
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
# temporary file is removed and the old output, if any, is left as it was.
rm -rf "$work/interrupted" && mkdir -p "$work/interrupted"
# The save of this record takes a tenth of a second or so: the process is found first, and the
# interrupt sent as soon as the temporary file is seen.
{ printf '[Header]\nPlayerB=x\n[Data]\n'; yes 'PD,B1,0' | head -n 24000000 || true; } >"$work/interrupted/large.ugf"
(cd "$work/interrupted" && exec "$wine_run" "$windows_runner" --utf8 >/dev/null 2>&1) &
runner=$!
pid=
for _ in $(seq 1 3000); do
  [ -n "$pid" ] || pid=$(pgrep -f "^$windows_runner" | head -1 || true)
  [ -n "$pid" ] && ls "$work/interrupted/SGF/".ugf2sgf-*.tmp >/dev/null 2>&1 && break
  sleep 0.01
done
[ -z "$pid" ] || kill -INT "$pid" 2>/dev/null || true
code=0
wait $runner || code=$?
left=$(find "$work/interrupted/SGF" -name '.ugf2sgf-*' | wc -l)
if [ "$left" -ne 0 ] || { [ $code -ne 0 ] && [ -e "$work/interrupted/SGF/large.sgf" ]; }; then
  echo "FAIL Ctrl+C during a save: exit code $code, $left temporary files left"; failures=$((failures + 1))
else
  echo "Ctrl+C during a save: no temporary file left (exit code $code)"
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
if window=$(find_window); then
  xdotool key --window "$window" space
  for _ in $(seq 1 200); do
    [ "$(ls "$work/window/対局/SGF" 2>/dev/null | wc -l)" -eq "$records" ] && break
    sleep 0.1
  done
  sleep 0.5
  xdotool key --window "$window" space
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

# Explorer's entry on a folder's background, clicked at a drive's root: "%V" in quotes gives
# "Q:\"", which ugf2sgf.exe must take as the root Q:\ (here a drive that does not exist, so that
# the program answers before any window); a batch file passes the line on as Explorer makes it.
printf '@"%s" --utf8 -- "Q:\\"\r\n' "$(LANG=C.UTF-8 LC_ALL=C.UTF-8 winepath -w "$windows_window" 2>/dev/null)" >"$work/drive-root.bat"
drive_code=0
"$wine_run" cmd /c "$(LANG=C.UTF-8 LC_ALL=C.UTF-8 winepath -w "$work/drive-root.bat" 2>/dev/null)" >"$work/drive-root.out" 2>"$work/drive-root.err" || drive_code=$?
if grep -qxF 'ugf2sgf: not a folder: Q:\' <(cat "$work/drive-root.err" "$work/drive-root.out" | tr -d '\r'); then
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
