#!/bin/sh
# ugf2sgf answers --help, --version and a wrong call before Qt is made: with no display and
# Qt's X11 platform asked for, making a QApplication would abort the program.
#   answers_without_display.sh PROGRAM VERSION
set -u
program=$1
version=$2
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# shows FILE PATTERN: the file's first line matches the grep -x pattern; "" asks for an empty file.
shows() {
  if [ -z "$2" ]; then
    [ ! -s "$1" ]
  else
    head -n 1 "$1" | grep -qx -- "$2"
  fi
}

# expect NAME EXIT_CODE STDOUT_PATTERN STDERR_PATTERN ARGUMENTS...
expect() {
  name=$1 code=$2 out=$3 err=$4
  shift 4
  status=0
  "$program" "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
  ok=true
  [ "$status" -eq "$code" ] || ok=false
  shows "$work/out" "$out" || ok=false
  shows "$work/err" "$err" || ok=false
  if $ok; then
    echo "ok: $name"
  else
    echo "FAILED: $name: exit code $status (expected $code)"
    sed 's/^/  out: /' "$work/out"
    sed 's/^/  err: /' "$work/err"
    failures=$((failures + 1))
  fi
}

usage='Usage: ugf2sgf \[--utf8\] \[--choose-folder\] \[FOLDER | RECORD.ugf\.\.\.\]'
touch "$work/file.ugf" "$work/notes.txt"
expect "--help" 0 "$usage" "" --help
expect "-h" 0 "$usage" "" -h
expect "--version" 0 "ugf2sgf $version" "" --version
expect "--version after a folder and --utf8" 0 "ugf2sgf $version" "" "$work" --utf8 --version
expect "an unknown option" 2 "" "ugf2sgf: unknown option --bogus" --bogus
expect "two folders" 2 "" "ugf2sgf: a folder is given alone, without other folders or records: $work" "$work" "$work"
expect "a file that is no record" 2 "" "ugf2sgf: not a folder: $work/notes.txt" "$work/notes.txt"
expect "a missing folder" 2 "" "ugf2sgf: not a folder: $work/missing" --choose-folder "$work/missing"
expect "a missing record" 2 "" "ugf2sgf: not a UGF record: $work/gone.ugf" "$work/file.ugf" "$work/gone.ugf"

# A window asked for where there is no display: one line that says so, and exit code 2, not
# Qt's abort.
expect "a window without a display" 2 "" "ugf2sgf: no display to open the window on: .*" "$work"
if [ "$(wc -l <"$work/err")" -ne 1 ]; then
  echo "FAILED: a window without a display: more than one line"
  failures=$((failures + 1))
fi
# An answer that cannot be written is no answer: exit code 1 and a line on standard error, into
# a full device and into a pipe whose reader has gone (fd 4: the FIFO's only reader is closed).
mkfifo "$work/fifo"
exec 3<>"$work/fifo" 4>"$work/fifo" 3<&-
for option in --help --version; do
  for into in "a full device" "a closed pipe"; do
    status=0
    if [ "$into" = "a full device" ]; then
      "$program" "$option" >/dev/full 2>"$work/err" </dev/null || status=$?
    else
      "$program" "$option" >&4 2>"$work/err" </dev/null || status=$?
    fi
    if [ "$status" -eq 1 ] && grep -qx "ugf2sgf: cannot write to standard output" "$work/err"; then
      echo "ok: $option into $into"
    else
      echo "FAILED: $option into $into: exit code $status"
      sed 's/^/  err: /' "$work/err"
      failures=$((failures + 1))
    fi
  done
done
exec 4>&-
# The window program's own texts in Japanese where the user reads it.
LANG=C.UTF-8 LANGUAGE=ja expect "-h in Japanese" 0 '使い方: ugf2sgf \[--utf8\] \[--choose-folder\] \[FOLDER | RECORD.ugf\.\.\.\]' "" -h
LANG=C.UTF-8 LANGUAGE=ja expect "a missing folder in Japanese" 2 "" "ugf2sgf: フォルダではありません: $work/missing" "$work/missing"
[ "$failures" -eq 0 ]
