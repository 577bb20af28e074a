#!/usr/bin/env bash
# Builds the page for the browser (the web preset, Debian's emscripten) and the native runner,
# then runs the page's tests: the core under Node and the site in headless Chromium, both against
# the runner's outputs byte for byte, in both encodings.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh all

cmake -S . -B build-web-native -G Ninja -DUGF2SGF_WINDOW=OFF -DUGF2SGF_TESTS=OFF -DUGF2SGF_WERROR=ON >/dev/null
cmake --build build-web-native --target ugf2sgf-cli

cmake --preset web -DUGF2SGF_WERROR=ON -DUGF2SGF_TESTS=ON "-DUGF2SGF_NATIVE_RUNNER=$PWD/build-web-native/src/cli/ugf2sgf-cli" >/dev/null
cmake --build build-web
ctest --test-dir build-web --output-on-failure
