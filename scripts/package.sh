#!/usr/bin/env bash
# Makes the Debian package from a build folder that is built already, and checks it as a user's
# system would see it: lintian finds no tag, and the programs, the desktop entry, the icons and
# the manual pages are where the unpacked tree should have them; both programs answer from there
# without a display.
#   scripts/package.sh [BUILD_FOLDER]      (default: build-release)
# A packager's build folder, built with the hardening flags: see "Install" in docs/development.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build-release}")
[ -f "$build/CPackConfig.cmake" ] || { echo "package: $build is no configured build folder" >&2; exit 1; }

rm -f "$build"/ugf2sgf_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
package=$(ls "$build"/ugf2sgf_*.deb)
echo "package: $package"
dpkg-deb --field "$package" Depends | sed 's/^/depends: /'

# lintian, with its infos and pedantic tags shown, must find nothing at all.
status=0
report=$(lintian -I --pedantic --fail-on error,warning,info,pedantic "$package" 2>&1) || status=$?
printf '%s\n' "$report" | grep -v '^running with root privileges' | sed 's/^/lintian: /' || true
[ "$status" -eq 0 ] || { echo "package: lintian reports a tag" >&2; exit 1; }

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$package" "$tree"
for file in usr/bin/ugf2sgf usr/bin/ugf2sgf-cli \
  usr/share/applications/io.github.ugf2sgf.ugf2sgf.desktop usr/share/metainfo/io.github.ugf2sgf.ugf2sgf.metainfo.xml \
  usr/share/mime/packages/ugf2sgf.xml usr/share/kio/servicemenus/ugf2sgf-convert.desktop \
  usr/share/nemo/actions/ugf2sgf-convert.nemo_action usr/share/locale/ja/LC_MESSAGES/ugf2sgf.mo \
  usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/ugf2sgf.png \
  usr/share/icons/hicolor/scalable/apps/ugf2sgf.svg \
  usr/share/man/man1/ugf2sgf.1.gz usr/share/man/man1/ugf2sgf-cli.1.gz \
  usr/share/doc/ugf2sgf/copyright usr/share/doc/ugf2sgf/changelog.gz; do
  [ -e "$tree/$file" ] || { echo "package: /$file is missing" >&2; exit 1; }
done
appstreamcli validate-tree --no-net "$tree" >/dev/null || {
  appstreamcli validate-tree --no-net "$tree" >&2
  exit 1
}

# From the unpacked tree, with no display: Qt would abort, so each answer comes before it.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$tree/usr/bin/ugf2sgf" --version
env -u DISPLAY -u WAYLAND_DISPLAY "$tree/usr/bin/ugf2sgf-cli" --version
echo "package: checked"
