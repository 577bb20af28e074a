#!/usr/bin/env bash
# Builds and runs every test:
#   scripts/test.sh         one build (RelWithDebInfo), a few minutes
#   scripts/test.sh --all   as CI does: that build; Debug under the address and undefined-behaviour
#                           sanitizers; Release with Debian's hardening flags, followed by the
#                           Debian package and its check; clang; the page for the browser;
#                           the Windows build under wine; and the release, made twice from two
#                           clones and compared byte for byte (scripts/check-reproducible.sh)
# It first installs what is missing. Every build here treats warnings as errors, and a missing
# SGF reader fails the tests, since the install step brings GNU Go and Sabaki's parser.
set -euo pipefail
cd "$(dirname "$0")/.."

all=false
case ${1:-} in
  "") ;;
  --all) all=true ;;
  *) echo "usage: $0 [--all]" >&2; exit 2 ;;
esac

if $all; then scripts/install-dependencies.sh all; else scripts/install-dependencies.sh test; fi

common=(-G Ninja -DUGF2SGF_TESTS=ON -DUGF2SGF_WERROR=ON -DUGF2SGF_REQUIRE_SGF_READERS=ON)

# Configures the build folder $1 with the further options given, builds it and runs its tests.
build_and_test() {
  local folder=$1
  shift
  echo "== $folder"
  cmake -S . -B "$folder" "${common[@]}" "$@" >/dev/null
  cmake --build "$folder"
  ctest --test-dir "$folder" --output-on-failure -j2
}

build_and_test build -DCMAKE_BUILD_TYPE=RelWithDebInfo
$all || exit 0

build_and_test build-sanitize -DCMAKE_BUILD_TYPE=Debug -DUGF2SGF_SANITIZE=ON

hardening() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
build_and_test build-release -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CXX_FLAGS=$(hardening CXXFLAGS) $(hardening CPPFLAGS)" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(hardening LDFLAGS)"
scripts/package.sh build-release

build_and_test build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++

# The page for the browser, against the runner's outputs.
scripts/test-web.sh

# ugf2sgf-cli.exe and its tests under wine, against the runner's outputs.
scripts/test-windows.sh

# Every file of a release, with its checks, and the same bytes when made again elsewhere.
scripts/check-reproducible.sh
