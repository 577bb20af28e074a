#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: as built for use, and under
# the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh

# The install step above brings GNU Go and Sabaki's parser, so a missing reader fails the tests.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUGF2SGF_REQUIRE_SGF_READERS=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j2

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DUGF2SGF_SANITIZE=ON -DUGF2SGF_REQUIRE_SGF_READERS=ON >/dev/null
cmake --build build-sanitize
ctest --test-dir build-sanitize --output-on-failure -j2
