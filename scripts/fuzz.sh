#!/usr/bin/env bash
# Builds the conversion fuzz target with clang and libFuzzer and fuzzes it for SECONDS (default
# 1800, half an hour). It starts from the sample records and the committed regression corpus
# and grows its working corpus in build-fuzz/corpus, kept between runs. A finding is saved in
# build-fuzz/findings and the script exits non-zero; copy it into tests/fuzz/corpus so the test
# suite replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-1800}"
build="build-fuzz"

scripts/install-dependencies.sh all
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DUGF2SGF_FUZZ=ON -DUGF2SGF_TESTS=OFF -DUGF2SGF_WINDOW=OFF >/dev/null
cmake --build "$build" --target convert_record_fuzzer

mkdir -p "$build/corpus" "$build/findings"
# Inputs up to 64 KiB: the move list's oracle walks the record in linear time, and such a record
# spans many of the conversion's 64-byte blocks and many output pieces.
"$build/tests/fuzz/convert_record_fuzzer" "$build/corpus" examples tests/fuzz/corpus \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -print_final_stats=1 \
  -dict=tests/fuzz/record.dict -artifact_prefix="$build/findings/"
