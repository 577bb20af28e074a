#!/bin/sh
# Runs a Windows program under wine, in the wine prefix WINEPREFIX (the windows preset sets it to
# the build folder's own, build-windows/wineprefix), made on first use. The UTF-8 locale lets
# Linux file names outside ASCII reach the program's wide calls unchanged; no prompts to install
# .NET or Gecko, no wine debug output. The exit code is the program's.
#   WINEPREFIX=FOLDER scripts/wine-run.sh PROGRAM.exe [ARGUMENT...]
set -eu
: "${WINEPREFIX:?the wine prefix to run in}"
export WINEPREFIX
export LANG=C.UTF-8 LC_ALL=C.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # Tests started at once must not make the prefix twice.
  flock "$WINEPREFIX/.making" sh -c '[ -f "$WINEPREFIX/system.reg" ] || { wineboot -i >/dev/null 2>&1; wineserver -w; }'
fi
exec wine "$@"
