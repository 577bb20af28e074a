#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test four times: as built for use, under
# the address and undefined-behaviour sanitizers, as a packager builds a release (Debian's
# hardening flags; then the Debian package, checked by scripts/package.sh), and with clang.
# Every build here treats warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh

# The install step above brings GNU Go and Sabaki's parser, so a missing reader fails the tests.
common=(-G Ninja -DUGF2SGF_WERROR=ON -DUGF2SGF_REQUIRE_SGF_READERS=ON)

cmake -S . -B build "${common[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j2

cmake -S . -B build-sanitize "${common[@]}" -DCMAKE_BUILD_TYPE=Debug -DUGF2SGF_SANITIZE=ON >/dev/null
cmake --build build-sanitize
ctest --test-dir build-sanitize --output-on-failure -j2

hardening() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cmake -S . -B build-release "${common[@]}" -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CXX_FLAGS=$(hardening CXXFLAGS) $(hardening CPPFLAGS)" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(hardening LDFLAGS)" >/dev/null
cmake --build build-release
ctest --test-dir build-release --output-on-failure -j2
scripts/package.sh build-release

cmake -S . -B build-clang "${common[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-clang
ctest --test-dir build-clang --output-on-failure -j2
