#!/usr/bin/env bash
# Builds the document reader's fuzz target with clang (libFuzzer, ASan, UBSan)
# and runs it.
#   scripts/fuzz.sh [seconds] [extra libFuzzer arguments...]
# Default: 600 seconds. New inputs are kept in build-fuzz/fuzz/corpus, crashes
# in build-fuzz/fuzz/crash-*; the seeds in fuzz/corpus/sheet_reader are only read.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/check-tools.sh

seconds="${1:-600}"
shift || true
build=build-fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DTABULA_BUILD_FUZZ=ON \
  -DTABULA_BUILD_QT=OFF -DTABULA_BUILD_TESTS=OFF -DTABULA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target sheet_reader_fuzz fuzz_seeds

# The seeds come from the current format; regenerate them beside the kept ones.
"$build/fuzz/fuzz_seeds" "$build/fuzz/seeds"
mkdir -p "$build/fuzz/corpus"

exec "$build/fuzz/sheet_reader_fuzz" -max_total_time="$seconds" -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/fuzz/" "$@" \
  "$build/fuzz/corpus" fuzz/corpus/sheet_reader "$build/fuzz/seeds"
