#!/bin/sh
# ugf2sgf-cli as a user runs it: an answer that cannot be written exits 1 with a line on standard
# error, and under a Japanese locale its own texts are Japanese while the fixed ones stay.
#   answers_test.sh PROGRAM
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check NAME CONDITION...: the condition holds.
check() {
  name=$1
  shift
  if "$@"; then
    echo "ok: $name"
  else
    echo "FAILED: $name"
    sed 's/^/  out: /' "$work/out" 2>/dev/null
    sed 's/^/  err: /' "$work/err" 2>/dev/null
    failures=$((failures + 1))
  fi
}

for option in --help -h --version; do
  status=0
  "$program" "$option" >/dev/full 2>"$work/err" || status=$?
  : >"$work/out"
  check "$option into a full device" \
    sh -c '[ "$1" -eq 1 ] && grep -qx "ugf2sgf-cli: cannot write to standard output" "$2"' - "$status" "$work/err"
done
# Japanese where the user reads it (LANGUAGE counts wherever the locale is not plain C); the fixed
# messages of the batch stay as they are, and English is the default.
mkdir "$work/games"
ln -s gone.ugf "$work/games/game.ugf"
LANG=C.UTF-8 LANGUAGE=ja "$program" --help >"$work/out" 2>"$work/err"
check "the help in Japanese" grep -qx '使い方: ugf2sgf-cli \[-r\] \[-j N\] \[--utf8\] \[FOLDER\]' "$work/out"
LANG=C.UTF-8 LANGUAGE=ja "$program" "$work/missing" >"$work/out" 2>"$work/err"
check "a missing folder in Japanese" grep -qx "ugf2sgf-cli: フォルダではありません: $work/missing" "$work/err"
LANG=C.UTF-8 LANGUAGE=ja "$program" "$work/games" >"$work/out" 2>"$work/err"
check "the fixed message stays" grep -qx "$work/games/game.ugf: ﾌｧｲﾙ game.ugf は開けません." "$work/err"
# The system's reason is readable text under every locale (Japanese in UTF-8, or English), never
# the question marks of a translation squeezed into the C character type.
for locale in "LANGUAGE=ja LANG=C.UTF-8" "LANG=ja_JP.UTF-8" "LANG=ja_JP.eucJP" "LC_ALL=ja_JP.eucJP" "LANG=C"; do
  wanted=$(echo "${locale##*=}" | tr 'A-Z' 'a-z' | tr -d -- '-')
  if ! locale -a 2>/dev/null | tr 'A-Z' 'a-z' | tr -d -- '-' | grep -qx "$wanted"; then
    echo "skipped: the reason under $locale, a locale this system lacks"
    continue
  fi
  env $locale "$program" "$work/games" >"$work/out" 2>"$work/err"
  sed -n 2p "$work/err" >"$work/reason"
  check "the reason readable under $locale" \
    sh -c 'grep -q "^  [^ ]" "$1" && ! grep -q "?" "$1" && iconv -f UTF-8 -t UTF-8 "$1" >/dev/null' - "$work/reason"
done
LANG=C.UTF-8 "$program" --help >"$work/out" 2>"$work/err"
check "the help in English by default" grep -qx 'Usage: ugf2sgf-cli \[-r\] \[-j N\] \[--utf8\] \[FOLDER\]' "$work/out"
LANG=C LANGUAGE=ja "$program" --help >"$work/out" 2>"$work/err"
check "the help in English under the C locale" grep -qx 'Usage: ugf2sgf-cli \[-r\] \[-j N\] \[--utf8\] \[FOLDER\]' "$work/out"
# The call suggested for records beyond the 500, pasted into the shell, converts them all and
# runs nothing that the folder's name holds.
folder='$(touch pwned) my games & 100%'
mkdir "$work/paste" "$work/paste/$folder"
n=0
while [ "$n" -le 500 ]; do
  : >"$work/paste/$folder/r$n.ugf"
  n=$((n + 1))
done
(cd "$work/paste" && LANG=C.UTF-8 "$program" "$folder" >"$work/out" 2>"$work/err")
sed -n 's/^ugf2sgf-cli: to convert them all, with the records of the folders below it: //p' "$work/err" >"$work/command"
(cd "$work/paste" && PATH="$(dirname "$program"):$PATH" sh "$work/command" >"$work/out" 2>>"$work/err")
check "the suggested call run as shown" \
  sh -c '[ "$(ls "$1/SGF" | wc -l)" -eq 501 ] && [ ! -e "$2/pwned" ]' - "$work/paste/$folder" "$work/paste"
[ "$failures" -eq 0 ]
