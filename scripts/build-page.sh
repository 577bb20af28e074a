#!/usr/bin/env bash
# Builds the page's static site afresh (the web preset, Debian's emscripten) and copies it into
# FOLDER, checked under 1 MB, every file dated by SOURCE_DATE_EPOCH (the commit's time by
# default). scripts/release.sh zips it; the pages workflow publishes it.
#   scripts/build-page.sh FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 1 ] || { echo "usage: $0 FOLDER" >&2; exit 2; }
site=$(realpath -m "$1")

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
rm -rf build-dist-web "$site"
cmake --preset web -B build-dist-web -DUGF2SGF_TESTS=OFF "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=$PWD=." >/dev/null
cmake --build build-dist-web
cmake -D SITE=build-dist-web/site -P tests/web/site_size.cmake
mkdir -p "$(dirname "$site")"
cp -r build-dist-web/site "$site"
find "$site" -exec touch --date="@$SOURCE_DATE_EPOCH" {} +
