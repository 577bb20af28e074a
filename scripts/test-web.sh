#!/usr/bin/env bash
# Builds the page for the browser (the web preset, Debian's emscripten) and the native runner,
# then runs the page's tests: the core under Node and the site in headless Chromium, both against
# the runner's outputs byte for byte, in both encodings.
#   scripts/test-web.sh --bench   then also the page's benchmark (tests/web/page_bench.js) against
#                                 a Release build of the runner, one line per figure with its target
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh all

# The native runner that the page is held against: the one of build/ (the native preset), as
# scripts/test.sh built it, or built here if there is none yet.
[ -f build/CMakeCache.txt ] || cmake --preset native >/dev/null
cmake --build build --target ugf2sgf-cli

cmake --preset web -DUGF2SGF_WERROR=ON -DUGF2SGF_TESTS=ON "-DUGF2SGF_NATIVE_RUNNER=$PWD/build/src/cli/ugf2sgf-cli" >/dev/null
cmake --build build-web
ctest --test-dir build-web --output-on-failure

if [ "${1:-}" = --bench ]; then
  scripts/install-dependencies.sh bench
  cmake -S . -B build-web-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DUGF2SGF_WINDOW=OFF -DUGF2SGF_TESTS=OFF \
    -DUGF2SGF_BENCH=ON >/dev/null
  cmake --build build-web-bench --target ugf2sgf-cli make_bench_records
  node tests/web/page_bench.js build-web/site build-web/src/web/ugf2sgf-core.js \
    build-web-bench/src/cli/ugf2sgf-cli build-web-bench/bench/make_bench_records
fi
