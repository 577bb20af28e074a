#!/usr/bin/env bash
# Runs the Windows installer of a windows build under wine on a virtual display of its own, once
# on an English system and once on a Japanese one, and writes a PNG of each page it shows as a
# user steps through it with Enter (welcome, licence, folder, finish), installer-PAGE-LANG.png:
#   scripts/screenshot-installer.sh [BUILD_FOLDER] [OUTPUT_FOLDER]    (build-windows, docs)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-windows}")
output=$(realpath -m "${2:-docs}")
cmake --build "$build" --target package >/dev/null
installer=$(ls "$build"/ugf2sgf-*-windows-x86_64.exe)
mkdir -p "$output"

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$display_file")"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# The window's picture once it differs from the one before it (a new page) and has stayed the
# same for a second (the page drawn, the installation done).
picture_of_next_page() {
  local window=$1 file=$2 before=$3 now last="" same=0
  for _ in $(seq 300); do
    sleep 0.2
    import -window "$window" "$file" 2>/dev/null || continue
    now=$(md5sum <"$file")
    if [ "$now" != "$before" ] && [ "$now" = "$last" ]; then
      same=$((same + 1))
      [ "$same" -ge 5 ] && return 0
    else
      same=0
    fi
    last=$now
  done
  echo "screenshot-installer: the page of $(basename "$file") never settled" >&2
  return 1
}

for language in ${UGF2SGF_SCREENSHOT_LANGUAGES:-en ja}; do
  case $language in
    en) export LANG=C.UTF-8 ;;
    ja) export LANG=ja_JP.UTF-8 ;;
  esac
  export LC_CTYPE=C.UTF-8 WINEPREFIX=$build/screenshot-prefix-$language
  rm -rf "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w
  if [ "$language" = ja ]; then
    # Wine has no Japanese dialog font of its own: IPA P Gothic stands in for Windows' ones.
    for font in "ＭＳ Ｐゴシック" "MS PGothic" "MS Shell Dlg" "MS Shell Dlg 2" "MS UI Gothic" Tahoma; do
      wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /d "IPAPGothic" /f >/dev/null 2>&1
    done
    wineserver -w
  fi
  wine "$installer" &
  window=""
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name "UGF to SGF Converter" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "screenshot-installer: the installer's window did not open" >&2; exit 1; }
  previous=""
  for page in welcome licence folder finish; do
    file=$output/installer-$page-$language.png
    picture_of_next_page "$window" "$file" "$previous"
    previous=$(md5sum <"$file")
    # Enter presses the page's default button: Next, I Agree, Install.
    [ "$page" = finish ] || xdotool key --window "$window" Return
  done
  wineserver -k
  echo "screenshot-installer: $output/installer-*-$language.png"
done
