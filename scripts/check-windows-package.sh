#!/usr/bin/env bash
# Makes the Windows packages of a windows build folder and tries them as a user would: the zip's
# content and its user guide, then the installer, silently, in a fresh wine prefix of its own, on
# an English and on a Japanese system: what it puts in place (the programs, the Start menu entry,
# the folders' entries, the records' file type, the entry among installed programs, named in the
# system's language), that the installed runner converts, and that the silent uninstall leaves
# none of it behind, no emptied registry key either.
#   scripts/check-windows-package.sh [BUILD_FOLDER]    (build-windows by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-windows}")

cmake --build "$build" --target package >/dev/null
installer=$(ls "$build"/ugf2sgf-*-windows-x86_64.exe)
zip=$(ls "$build"/ugf2sgf-*-windows-x86_64.zip)

fail() {
  echo "windows packages: $*" >&2
  wineserver -k 2>/dev/null || true
  exit 1
}

files=(ugf2sgf.exe ugf2sgf-cli.exe README.txt LICENSE.txt)
listing=$(unzip -Z1 "$zip")
for file in "${files[@]}"; do
  grep -qx "ugf2sgf-[0-9.]*-windows-x86_64/$file" <<<"$listing" || fail "the zip lacks $file"
done

# The user guide is for users: it holds no build instructions.
guide=$(unzip -p "$zip" "*/README.txt")
if grep -qiE 'cmake|apt(-get)? install|scripts/|mingw|emscripten|ninja|compil' <<<"$guide"; then
  fail "the user guide holds build instructions: $(grep -iE 'cmake|apt(-get)? install|scripts/|mingw|emscripten|ninja|compil' <<<"$guide" | head -1)"
fi

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
records=$(mktemp -d)
trap 'rm -rf "$records"' EXIT
# The registry's keys under HKEY_CURRENT_USER, one a line, sorted.
user_keys() {
  wine reg export HKCU "$records/user.reg" /y >/dev/null 2>&1 || fail "the registry could not be exported"
  iconv -f UTF-16LE -t UTF-8 "$records/user.reg" | tr -d '\r' | grep '^\[' | LC_ALL=C sort
}
# The registry's text under HKEY_CURRENT_USER.
user_registry() {
  wine reg export HKCU "$records/user.reg" /y >/dev/null 2>&1 || fail "the registry could not be exported"
  iconv -f UTF-16LE -t UTF-8 "$records/user.reg" | tr -d '\r'
}

# Installs silently in a fresh wine prefix whose system speaks the language of LANG, checks what
# is in place, with the Start menu entry and the folders' entry named as given, then uninstalls
# silently and checks that nothing of ours is left: no file, and the user's registry has again
# exactly the keys it had before, none left behind empty.
#   try_installer LANG START_MENU_NAME CONVERT_TEXT
try_installer() {
  local language=$1 start_name=$2 convert_text=$3
  export WINEPREFIX=$build/installer-prefix-${language%%.*}
  # LC_CTYPE keeps names in UTF-8 where the system has no such locale; LANG gives wine its language.
  export LANG=$language LC_CTYPE=C.UTF-8
  unset LC_ALL
  rm -rf "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w

  local user_folder="$WINEPREFIX/drive_c/users/$(id -un)"
  local programs="$user_folder/AppData/Local/Programs/ugf2sgf"
  local start_entry="$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/$start_name.lnk"
  local classes='HKCU\Software\Classes'
  local keys=(
    "$classes\\Directory\\shell\\ugf2sgf" "$classes\\Directory\\Background\\shell\\ugf2sgf"
    "$classes\\Directory\\shell\\ugf2sgf.cp932" "$classes\\Directory\\Background\\shell\\ugf2sgf.cp932"
    "$classes\\.ugf" "$classes\\ugf2sgf.record\\shell\\open\\command"
    'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ugf2sgf'
  )
  local keys_before
  keys_before=$(user_keys)

  wine "$installer" /S || fail "the silent install ($language) failed"
  wineserver -w
  for file in "${files[@]}" Uninstall.exe; do
    [ -f "$programs/$file" ] || fail "the install ($language) lacks $file"
  done
  [ -f "$start_entry" ] || fail "no Start menu entry \"$start_name\" ($language): $(ls "$(dirname "$start_entry")")"
  for key in "${keys[@]}"; do
    wine reg query "$key" >/dev/null 2>&1 || fail "no registry key $key ($language)"
  done
  # The folders' first entry writes UTF-8, on the folder clicked, and is named in the system's
  # language; UGF records are of our type, which opens them in the window, writing UTF-8.
  local registry
  registry=$(user_registry)
  default_value() {
    key="[HKEY_CURRENT_USER\\$1]" awk '$0 == ENVIRON["key"] { inside = 1; next } /^\[/ { inside = 0 } inside && /^@=/ { print; exit }' <<<"$registry"
  }
  local opens_utf8='ugf2sgf.exe\" --utf8 -- \"%1\""'
  [[ $(default_value 'Software\Classes\Directory\shell\ugf2sgf\command') == *"$opens_utf8" ]] ||
    fail "the folders' entry does not start the program with --utf8 on the folder ($language)"
  [[ $(default_value 'Software\Classes\ugf2sgf.record\shell\open\command') == *"$opens_utf8" ]] ||
    fail "UGF records do not open in the program with --utf8 ($language)"
  [ "$(default_value 'Software\Classes\.ugf')" = '@="ugf2sgf.record"' ] || fail "UGF records are not of the type ugf2sgf.record ($language)"
  [ "$(default_value 'Software\Classes\Directory\shell\ugf2sgf')" = "@=\"$convert_text\"" ] ||
    fail "the folders' entry is $(default_value 'Software\Classes\Directory\shell\ugf2sgf'), not \"$convert_text\" ($language)"

  rm -rf "$records"/*
  cp examples/*.ugf "$records/"
  wine "$programs/ugf2sgf-cli.exe" --utf8 "$(winepath -w "$records")" >/dev/null || fail "the installed runner failed ($language)"
  [ "$(ls "$records/SGF" | wc -l)" -eq "$(ls examples/*.ugf | wc -l)" ] || fail "the installed runner left records unconverted ($language)"

  wine "$programs/Uninstall.exe" /S || fail "the silent uninstall ($language) failed"
  wineserver -w
  [ ! -e "$programs" ] || fail "the uninstall ($language) left $(ls "$programs")"
  [ ! -e "$start_entry" ] || fail "the uninstall ($language) left the Start menu entry"
  local left
  left=$(comm -13 <(printf '%s\n' "$keys_before") <(user_keys))
  [ -z "$left" ] || fail "the uninstall ($language) left the keys $(tr '\n' ' ' <<<"$left")"
  wineserver -k
}

try_installer C.UTF-8 "UGF to SGF Converter" "Convert UGF records to SGF"
try_installer ja_JP.UTF-8 "UGF SGF 変換" "UGF 棋譜を SGF に変換"
echo "windows packages: the zip holds ${files[*]}; the installer installs and uninstalls silently, in English and Japanese, leaving nothing"
