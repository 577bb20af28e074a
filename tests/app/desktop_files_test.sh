#!/bin/sh
# The files that a desktop, a file manager, a software centre and man read, each checked by its
# own tool, which must report nothing: the desktop entry and Dolphin's service menu, the
# AppStream metainfo, the file type of UGF records and the manual pages. Then what they say:
# the entry and the metainfo name each other and the same file type and keywords, a record in any
# letter case has that type, and neither the entry nor the actions take over folders.
#   desktop_files_test.sh APP_SOURCE_FOLDER MANUAL_PAGE...
# Exits 77 (skipped) when a tool is missing; scripts/install-dependencies.sh installs them all.
set -u
app=$1
shift
for tool in desktop-file-validate appstreamcli groff update-mime-database xmllint; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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

# same NAME EXPECTED ACTUAL
same() {
  if [ "$2" = "$3" ]; then
    echo "ok: $1"
  else
    echo "FAILED: $1"
    printf '  expected: %s\n  actual:   %s\n' "$2" "$3"
    failures=$((failures + 1))
  fi
}

entry=$app/io.github.ugf2sgf.ugf2sgf.desktop
metainfo=$app/io.github.ugf2sgf.ugf2sgf.metainfo.xml
quiet "desktop entry" desktop-file-validate "$entry"
quiet "Dolphin's service menu" desktop-file-validate "$app/ugf2sgf-servicemenu.desktop"
# appstreamcli passes a file with remarks of every level but errors: none is wanted here.
if output=$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1) &&
  ! printf '%s\n' "$output" | grep -q '^[EWIP]: '; then
  echo "ok: $(basename "$metainfo")"
else
  echo "FAILED: $(basename "$metainfo")"
  printf '%s\n' "$output" | sed 's/^/  /'
  failures=$((failures + 1))
fi
for page in "$@"; do
  quiet "$(basename "$page")" env LC_ALL=C.UTF-8 groff -man -ww -z "$page"
done

# key FILE KEY: the value of KEY in the file's first group.
key() { sed -n "/^\[/{x;/./q;x;h};s/^$2=//p" "$1" | head -n 1; }
# metainfo XPATH: the values the XPath selects, one a line.
metainfo() { xmllint --xpath "$1" "$metainfo" | sed 's/^ *//'; }

same "the entry's file id is the metainfo's id" \
  "$(metainfo 'string(/component/id)').desktop" "$(basename "$entry")"
same "the metainfo launches the entry" \
  "$(basename "$entry")" "$(metainfo 'string(/component/launchable)')"
same "the entry's name is the metainfo's" "$(key "$entry" Name)" "$(metainfo 'string(/component/name[not(@xml:lang)])')"
same "the entry's Japanese name is the metainfo's" \
  "$(key "$entry" 'Name\[ja\]')" "$(metainfo 'string(/component/name[@xml:lang="ja"])')"
same "the entry's keywords are the metainfo's" \
  "$(key "$entry" Keywords)" "$(metainfo '/component/keywords/keyword[not(@xml:lang)]/text()' | tr '\n' ';')"
same "the entry's Japanese keywords are the metainfo's" \
  "$(key "$entry" 'Keywords\[ja\]')" "$(metainfo '/component/keywords/keyword[@xml:lang="ja"]/text()' | tr '\n' ';')"
same "the entry opens UGF records, as the metainfo says" \
  "$(key "$entry" MimeType)" "$(metainfo 'string(/component/provides/mediatype)');"
same "the metainfo's home page is the package's source" \
  "$(sed -n 's/^Source: //p' "$app/../../packaging/copyright")" "$(metainfo 'string(/component/url[@type="homepage"])')"
same "the bug tracker and the help are the home page's" \
  "$(metainfo 'string(/component/url[@type="homepage"])')/issues $(metainfo 'string(/component/url[@type="homepage"])')#readme" \
  "$(metainfo 'string(/component/url[@type="bugtracker"])') $(metainfo 'string(/component/url[@type="help"])')"
same "the entry is a utility" "Utility;" "$(key "$entry" Categories)"
same "the entry starts with startup notification" "true" "$(key "$entry" StartupNotify)"
same "the entry writes UTF-8" "ugf2sgf --utf8 --choose-folder %F" "$(key "$entry" Exec)"
same "the service menu offers its action on folders" "inode/directory;" \
  "$(key "$app/ugf2sgf-servicemenu.desktop" MimeType)"
same "the Nemo action is offered on one folder" "s dir;" \
  "$(key "$app/ugf2sgf.nemo_action" Selection) $(key "$app/ugf2sgf.nemo_action" Extensions)"
# Only the folder actions name folders, and SFG is no word of ours.
same "no entry takes over folders" "" "$(grep -l 'inode/directory' "$entry" "$metainfo")"
same "no SFG" "" "$(grep -l SFG "$app"/*.desktop "$app"/*.nemo_action "$app"/*.xml)"

# The file type: its database builds without a word, and its one glob takes any letter case
# (a glob of the shared MIME database is case-sensitive only when flagged "cs").
mkdir -p "$work/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$app/ugf2sgf-mime.xml" "$work/mime/packages/"
quiet "the file type of UGF records" env XDG_DATA_DIRS="$work" XDG_DATA_HOME="$work" update-mime-database "$work/mime"
same "*.ugf in any letter case is a UGF record" "50:application/x-go-ugf:*.ugf" \
  "$(grep 'application/x-go-ugf' "$work/mime/globs2")"
[ "$failures" -eq 0 ]
