#!/usr/bin/env bash
# Makes the Windows packages of a windows build folder and tries them as a user would: the zip's
# content, then the installer, silently, in a fresh wine prefix of its own: what it puts in place
# (the programs, the Start menu entry, the folders' entries, the entry among installed programs),
# that the installed runner converts, and that the silent uninstall leaves none of it behind.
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

export WINEPREFIX=$build/installer-prefix
export LANG=C.UTF-8 LC_ALL=C.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
wineboot -i >/dev/null 2>&1
wineserver -w

user_folder="$WINEPREFIX/drive_c/users/$(id -un)"
programs="$user_folder/AppData/Local/Programs/ugf2sgf"
start_entry="$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/UGF to SGF Converter.lnk"
classes='HKCU\Software\Classes\Directory'
keys=(
  "$classes\\shell\\ugf2sgf" "$classes\\Background\\shell\\ugf2sgf"
  "$classes\\shell\\ugf2sgf.cp932" "$classes\\Background\\shell\\ugf2sgf.cp932"
  'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ugf2sgf'
)

wine "$installer" /S || fail "the silent install failed"
wineserver -w
for file in "${files[@]}" Uninstall.exe; do
  [ -f "$programs/$file" ] || fail "the install lacks $file"
done
[ -f "$start_entry" ] || fail "no Start menu entry"
for key in "${keys[@]}"; do
  wine reg query "$key" >/dev/null 2>&1 || fail "no registry key $key"
done
# The folders' first entry writes UTF-8, on the folder clicked.
wine reg query "$classes\\shell\\ugf2sgf\\command" | tr -d '\r' | grep -qF 'ugf2sgf.exe" --utf8 -- "%1"' ||
  fail "the folders' entry does not start the program with --utf8 on the folder"

records=$(mktemp -d)
trap 'rm -rf "$records"' EXIT
cp examples/*.ugf "$records/"
wine "$programs/ugf2sgf-cli.exe" --utf8 "$(winepath -w "$records")" >/dev/null || fail "the installed runner failed"
[ "$(ls "$records/SGF" | wc -l)" -eq "$(ls examples/*.ugf | wc -l)" ] || fail "the installed runner left records unconverted"

wine "$programs/Uninstall.exe" /S || fail "the silent uninstall failed"
wineserver -w
[ ! -e "$programs" ] || fail "the uninstall left $(ls "$programs")"
[ ! -e "$start_entry" ] || fail "the uninstall left the Start menu entry"
for key in "${keys[@]}"; do
  if wine reg query "$key" >/dev/null 2>&1; then fail "the uninstall left $key"; fi
done
wineserver -k
echo "windows packages: the zip holds ${files[*]}; the installer installs and uninstalls silently, leaving nothing"
