#!/usr/bin/env bash
# Builds one fuzz target with clang (libFuzzer, ASan, UBSan) and runs it.
#   scripts/fuzz.sh [target] [seconds] [extra libFuzzer arguments...]
# Targets: sheet_reader (the default), paste, hand_over, recovery_info.
# Default: 600 seconds. New inputs are kept in build-fuzz/fuzz/corpus-<target>,
# crashes in build-fuzz/fuzz/<target>-crash-*; the seeds in fuzz/corpus/<target>
# are only read.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/check-tools.sh

target=sheet_reader
if [ $# -gt 0 ] && ! [[ "$1" =~ ^[0-9]+$ ]]; then
  target="$1"
  shift
fi
seconds="${1:-600}"
shift || true
build=build-fuzz
fuzz="$build/fuzz"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DTABULA_BUILD_FUZZ=ON \
  -DTABULA_BUILD_QT=OFF -DTABULA_BUILD_TESTS=OFF -DTABULA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target "${target}_fuzz" fuzz_seeds reader_seeds

# Seeds made from the current formats, beside the kept ones.
seeds=()
case "$target" in
  sheet_reader)
    "$fuzz/fuzz_seeds" "$fuzz/seeds"
    seeds=("$fuzz/seeds")
    ;;
  hand_over | recovery_info)
    "$fuzz/reader_seeds" "$fuzz/reader-seeds"
    seeds=("$fuzz/reader-seeds/$target")
    ;;
esac
mkdir -p "$fuzz/corpus-$target"

exec "$fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$fuzz/$target-" "$@" \
  "$fuzz/corpus-$target" "fuzz/corpus/$target" "${seeds[@]}"
