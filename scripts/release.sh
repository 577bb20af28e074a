#!/usr/bin/env bash
# Builds, from the commit checked out, every file a user downloads, into dist/:
#   ugf2sgf_VERSION_amd64.deb                  the Debian package (Debian's hardening flags)
#   ugf2sgf-VERSION-windows-x86_64.exe         the Windows installer
#   ugf2sgf-VERSION-windows-x86_64.zip         the Windows programs, portable
#   ugf2sgf-VERSION-web.zip                    the page's static site
#   SHA256SUMS                                 their checksums
# and runs the checks each has: lintian and the unpacked package (scripts/package.sh), the zip's
# content and the silent install and uninstall under wine (scripts/check-windows-package.sh), the
# site under 1 MB (scripts/build-page.sh). Any failure fails the release.
#
# Two runs from the same commit give the same bytes, wherever the clone lies: every date inside
# is the commit's (SOURCE_DATE_EPOCH), no build path is kept (-ffile-prefix-map), and the zips
# hold their files in one order. scripts/check-reproducible.sh checks it.
#
# With UGF2SGF_SIGNING_CERT and UGF2SGF_SIGNING_KEY naming a certificate and its key (PEM), both
# Windows programs and the installer are signed (Authenticode, scripts/sign-windows-program.sh;
# UGF2SGF_SIGNING_TIMESTAMP names a time-stamping service to use); without them they are not.
#   scripts/release.sh
#   scripts/release.sh --unchecked   the same files without their checks: for a second release
#                                    whose bytes are held against a checked one's
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

checked=true
case ${1:-} in
  "") ;;
  --unchecked) checked=false ;;
  *) echo "usage: $0 [--unchecked]" >&2; exit 2 ;;
esac

scripts/install-dependencies.sh all

if [ -n "${UGF2SGF_SIGNING_CERT:-}" ] && [ -n "${UGF2SGF_SIGNING_KEY:-}" ]; then
  echo "release: the Windows programs and installer are signed with $UGF2SGF_SIGNING_CERT"
elif [ -n "${UGF2SGF_SIGNING_CERT:-}${UGF2SGF_SIGNING_KEY:-}" ]; then
  echo "release: UGF2SGF_SIGNING_CERT and UGF2SGF_SIGNING_KEY are set together or not at all" >&2
  exit 2
else
  echo "release: UGF2SGF_SIGNING_CERT and UGF2SGF_SIGNING_KEY are not set: the Windows programs and installer are unsigned"
fi
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release: the work tree has changes that are not committed: the files are not those of $(git rev-parse --short HEAD)"
fi

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
# Zip entries keep local times: UTC makes them the same on every machine.
export TZ=UTC0
umask 022
prefix_map="-ffile-prefix-map=$root=."
version=$(sed -n 's/^project(ugf2sgf VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
dist=$root/dist

# Each build starts afresh: a build folder left by another commit would keep that commit's dates.
rm -rf "$dist" build-dist-debian build-dist-windows
mkdir -p "$dist"

echo "== the Debian package"
hardening() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
# Without -g: the package's programs are stripped, and a stripped object is the same without it,
# which only takes the compiler's time.
cxx_flags=$(sed 's/\(^\| \)-g\( \|$\)/ /' <<<"$(hardening CXXFLAGS) $(hardening CPPFLAGS) $prefix_map")
cmake -S . -B build-dist-debian -G Ninja -DCMAKE_BUILD_TYPE=Release -DUGF2SGF_TESTS=OFF \
  "-DCMAKE_CXX_FLAGS=$cxx_flags" "-DCMAKE_EXE_LINKER_FLAGS=$(hardening LDFLAGS)" >/dev/null
cmake --build build-dist-debian
if $checked; then
  scripts/package.sh build-dist-debian
else
  (cd build-dist-debian && cpack -G DEB >cpack.log 2>&1) || { cat build-dist-debian/cpack.log >&2; exit 1; }
fi
cp build-dist-debian/ugf2sgf_"$version"_*.deb "$dist/"

echo "== the Windows installer and zip"
cmake --preset windows -B build-dist-windows -DUGF2SGF_TESTS=OFF "-DCMAKE_CXX_FLAGS=$prefix_map" >/dev/null
cmake --build build-dist-windows
if $checked; then
  scripts/check-windows-package.sh build-dist-windows
else
  cmake --build build-dist-windows --target package >/dev/null
fi
cp build-dist-windows/ugf2sgf-"$version"-windows-x86_64.{exe,zip} "$dist/"

echo "== the page"
site_folder=ugf2sgf-$version-web
scripts/build-page.sh "build-dist-web/$site_folder"
# -X leaves out the owner's ids and the extra times; the names go in in byte order.
(cd build-dist-web && find "$site_folder" -print | LC_ALL=C sort | zip -q -X -9 "$dist/$site_folder.zip" -@)

cd "$dist"
sha256sum -- *.deb *.exe *.zip >SHA256SUMS
sha256sum --check --quiet SHA256SUMS
echo "release: $dist"
cat SHA256SUMS
