#!/usr/bin/env bash
# Sets up, builds and runs every test of Tabula.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/check-tools.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTABULA_WERROR=ON
cmake --build build
# Widget tests draw on Qt's offscreen platform: no display needed.
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure

# A short run of each fuzz target (libFuzzer needs clang).
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DTABULA_BUILD_FUZZ=ON \
  -DTABULA_BUILD_QT=OFF -DTABULA_BUILD_TESTS=OFF -DTABULA_BUILD_BENCH=OFF
cmake --build build-fuzz --target sheet_reader_fuzz paste_fuzz hand_over_fuzz recovery_info_fuzz \
  reader_seeds
ctest --test-dir build-fuzz --output-on-failure

# The unit and widget tests once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, leaks included.
bash scripts/test-sanitized.sh
