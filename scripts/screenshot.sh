#!/usr/bin/env bash
# Starts the window program under Xvfb in a folder of sample records and writes PNGs of the
# screen before the click on its button, after it, and of the window alone in both states; then
# starts it again, removes a record behind its back and pictures the error box and the window
# after it; then the window with no records; then, under a dark desktop palette, the folder
# chooser of --choose-folder and the window over the folder typed into it:
#   scripts/screenshot.sh [OUTPUT_FOLDER]      (default: build/screenshots)
# Needs a build (UGF2SGF_BUILD names the build folder, default build/), and Xvfb, xdotool,
# xprop (x11-utils), ImageMagick's import and qt6ct's colour schemes. It also checks what a person
# would: the window's title, that the click converts every record, and that "bye - bye" ends the
# program with 0.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${UGF2SGF_BUILD:-$root/build}
output=$(realpath -m "${1:-$build/screenshots}")
program=$build/src/app/ugf2sgf
expected_title=" UGF ==> SFG 大量一括変換 (ファイル数上限=499)"

[ -x "$program" ] || { echo "screenshot: no $program; build first" >&2; exit 1; }
for tool in Xvfb xdotool xprop import; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing" >&2; exit 1; }
done
dark_scheme=/usr/share/qt6ct/colors/darker.conf
[ -f "$dark_scheme" ] || { echo "screenshot: qt6ct is missing" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Prints the id of the first visible window whose title matches, once there is one.
wait_for_window() {
  local found
  for _ in $(seq 100); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    if [ -n "$found" ]; then echo "$found"; return 0; fi
    sleep 0.1
  done
  return 1
}

records=$work/records
mkdir -p "$records" "$output"
if compgen -G "$root/examples/*.ugf" >/dev/null; then
  cp "$root"/examples/*.ugf "$records"/
else
  printf '[Header]\nPlayerB=Black,1d,0,\nPlayerW=White,1d,0,\n[Data]\nPD,B1,1\nDP,W2,1\n' >"$records/one.ugf"
  printf '[Header]\nPlayerB=Ann,3k,0,\nPlayerW=Ben,2k,0,\n[Data]\nQQ,B1,1\n' >"$records/two.ugf"
fi
count=$(find "$records" -maxdepth 1 -name '*.ugf' | wc -l)

# Xvfb picks a free display and tells its number on the descriptor given.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "screenshot: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
DISPLAY=":$(cat "$work/display")"
export DISPLAY
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
# For a sanitizer build: on a real display Qt's D-Bus connection is left to the process's end.
export LSAN_OPTIONS="suppressions=$root/tests/window/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

(cd "$records" && exec "$program") &
program_pid=$!
window=$(wait_for_window "UGF ==> SFG") || { echo "screenshot: the window did not appear" >&2; exit 1; }
sleep 0.5  # the first paint

title=$(xprop -id "$window" -notype _NET_WM_NAME | sed -e 's/^[^"]*"//' -e 's/"$//')
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window: ${WIDTH}x${HEIGHT} at ${X},${Y} on a 1024x768 screen"
echo "title:  \"$title\""
xprop -id "$window" WM_ICON_NAME _NET_WM_ICON_NAME WM_CLASS | sed 's/^/        /'
[ "$title" = "$expected_title" ] || { echo "screenshot: the title should be \"$expected_title\"" >&2; exit 1; }

import -window root "$output/before.png"
import -window "$window" "$output/window-before.png"

# The button's middle, from the form description: 50,140 and 227 x 44.
xdotool mousemove --window "$window" 163 162 click 1
for _ in $(seq 100); do
  [ "$(find "$records/SGF" -maxdepth 1 -name '*.sgf' 2>/dev/null | wc -l)" -eq "$count" ] && break
  sleep 0.1
done
sleep 0.5  # the finished state is painted once the click handler has returned
import -window root "$output/after.png"
import -window "$window" "$output/window-after.png"
echo "converted: $(find "$records/SGF" -maxdepth 1 -name '*.sgf' | wc -l) of $count records"

xdotool mousemove --window "$window" 163 162 click 1
status=0
for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
wait "$program_pid" || status=$?
program_pid=""
echo "exit code after \"bye - bye\": $status"
[ "$status" -eq 0 ] || exit 1

# A record removed after start-up: the error box, then the window as the box leaves it.
rm -rf "$records/SGF"
(cd "$records" && exec "$program") &
program_pid=$!
window=$(wait_for_window "UGF ==> SFG") || { echo "screenshot: the window did not appear again" >&2; exit 1; }
sleep 0.5
removed=$(find "$records" -maxdepth 1 -name '*.ugf' | sort | head -n 1)
mv "$removed" "$work/"
xdotool mousemove --window "$window" 163 162 click 1
# The box's caption is the application title; the window's caption begins with a space.
wait_for_window "^UGF ==> SFG" >/dev/null || { echo "screenshot: no error box for the removed record" >&2; exit 1; }
sleep 0.5
import -window root "$output/error.png"
xdotool key Return
sleep 0.5
import -window "$window" "$output/window-interrupted.png"
mv "$work/$(basename "$removed")" "$records/"
xdotool mousemove --window "$window" 163 162 click 1
sleep 0.5
xdotool mousemove --window "$window" 163 162 click 1
status=0
for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
wait "$program_pid" || status=$?
program_pid=""
echo "after the error box, the second click converted $(find "$records/SGF" -maxdepth 1 -name '*.sgf' | wc -l) of $count; exit code $status"
[ "$status" -eq 0 ] || exit 1

# No records: the greyed button. Without a window manager there is no close box to end this
# run with, so it is ended by a signal once pictured.
mkdir -p "$work/empty"
(cd "$work/empty" && exec "$program") &
program_pid=$!
window=$(wait_for_window "UGF ==> SFG") || { echo "screenshot: the window did not appear in an empty folder" >&2; exit 1; }
sleep 0.5
xdotool mousemove --window "$window" 163 162 click 1
sleep 0.5
import -window "$window" "$output/window-no-input.png"
[ ! -e "$work/empty/SGF" ] || { echo "screenshot: a click in an empty folder made SGF" >&2; exit 1; }
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""
echo "no records: the click did nothing and made no SGF folder"

# bye_bye WINDOW: converts with the first click, quits with the second, and checks the exit code.
bye_bye() {
  xdotool mousemove --window "$1" 163 162 click 1
  sleep 0.5
  xdotool mousemove --window "$1" 163 162 click 1
  local status=0
  for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  wait "$program_pid" || status=$?
  program_pid=""
  [ "$status" -eq 0 ] || { echo "screenshot: exit code $status after \"bye - bye\"" >&2; exit 1; }
}

# A dark desktop palette, as qt6ct sets one on a desktop without its own Qt integration, for the
# last two runs.
mkdir -p "$work/config/qt6ct"
printf '[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\nstyle=Fusion\n' "$dark_scheme" \
  >"$work/config/qt6ct/qt6ct.conf"
export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORMTHEME=qt6ct

# The menu's way: --choose-folder from an empty folder; the records' folder is typed into the
# chooser (Qt's own here, as Xvfb has no desktop), and the window converts that folder.
rm -rf "$records/SGF"
(cd "$work/empty" && exec "$program" --choose-folder) &
program_pid=$!
chooser=$(wait_for_window "Choose the folder") || { echo "screenshot: the folder chooser did not appear" >&2; exit 1; }
sleep 0.5
import -window "$chooser" "$output/chooser-dark-palette.png"
xdotool windowfocus --sync "$chooser" type --delay 20 "$records"
xdotool key --window "$chooser" Return
window=$(wait_for_window "UGF ==> SFG") || { echo "screenshot: no window after the chooser" >&2; exit 1; }
sleep 0.5
import -window "$window" "$output/window-dark-palette.png"
bye_bye "$window"
[ "$(find "$records/SGF" -maxdepth 1 -name '*.sgf' | wc -l)" -eq "$count" ] ||
  { echo "screenshot: the chosen folder was not converted" >&2; exit 1; }
[ ! -e "$work/empty/SGF" ] || { echo "screenshot: the working folder was converted" >&2; exit 1; }
echo "chooser: the folder typed into it was converted, $count records"

# The folder given as the argument, from another working folder.
rm -rf "$records/SGF"
(cd "$work/empty" && exec "$program" "$records") &
program_pid=$!
window=$(wait_for_window "UGF ==> SFG") || { echo "screenshot: the window did not appear for a folder given" >&2; exit 1; }
sleep 0.5
bye_bye "$window"
[ ! -e "$work/empty/SGF" ] || { echo "screenshot: the working folder was converted" >&2; exit 1; }
echo "folder given: converted $(find "$records/SGF" -maxdepth 1 -name '*.sgf' | wc -l) of $count"
# For the software centres and the README: the window before and after the click, framed by a
# grey line and set on a plain desktop colour at 640x400 (a software centre shows pictures of at
# least 620 pixels' width; Xvfb has no window manager to draw a frame).
for state in before after; do
  convert "$output/window-$state.png" -bordercolor '#9a9a9a' -border 1 -background '#3c4a57' \
    -gravity center -extent 640x400 "$output/software-centre-$state.png"
done
echo "pictures: $output/{before,after,window-before,window-after,error,window-interrupted,window-no-input,chooser-dark-palette,window-dark-palette,software-centre-before,software-centre-after}.png"
