#!/usr/bin/env bash
# Installs what building and running need, if missing, builds the two programs and their Japanese
# texts alone (no tests), and converts the sample records in examples/ into examples/SGF/.
# With a display the window opens there; without one the headless runner does the same batch.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh try
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUGF2SGF_TESTS=OFF >/dev/null
cmake --build build --target ugf2sgf ugf2sgf-cli ugf2sgf_catalogues

cd examples
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x ../build/src/app/ugf2sgf ]; then
  ../build/src/app/ugf2sgf
else
  ../build/src/cli/ugf2sgf-cli
fi
echo "SGF files: $(pwd)/SGF"
