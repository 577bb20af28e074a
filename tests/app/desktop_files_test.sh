#!/bin/sh
# The files that a desktop, a software centre and man read, each checked by its own tool, which
# must report nothing: the desktop entry, the AppStream metainfo and the manual pages.
#   desktop_files_test.sh APP_SOURCE_FOLDER MANUAL_PAGE...
# Exits 77 (skipped) when a tool is missing; scripts/install-dependencies.sh installs them all.
set -u
app=$1
shift
for tool in desktop-file-validate appstreamcli groff; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
failures=0

# quiet NAME COMMAND...: the command succeeds and prints nothing.
quiet() {
  name=$1
  shift
  if output=$("$@" 2>&1) && [ -z "$output" ]; then
    echo "ok: $name"
  else
    echo "FAILED: $name"
    printf '%s\n' "$output" | sed 's/^/  /'
    failures=$((failures + 1))
  fi
}

quiet "desktop entry" desktop-file-validate "$app/ugf2sgf.desktop"
# appstreamcli passes a file with remarks of every level but errors: none is wanted here.
for metainfo in "$app"/*.metainfo.xml; do
  if output=$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1) &&
    ! printf '%s\n' "$output" | grep -q '^[EWIP]: '; then
    echo "ok: $(basename "$metainfo")"
  else
    echo "FAILED: $(basename "$metainfo")"
    printf '%s\n' "$output" | sed 's/^/  /'
    failures=$((failures + 1))
  fi
done
for page in "$@"; do
  quiet "$(basename "$page")" env LC_ALL=C.UTF-8 groff -man -ww -z "$page"
done
[ "$failures" -eq 0 ]
