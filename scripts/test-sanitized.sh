#!/usr/bin/env bash
# Builds the unit and widget tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in their own build folder and runs them: any
# memory error, leak or undefined behaviour fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/check-tools.sh

build=build-asan
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTABULA_WERROR=ON \
  -DTABULA_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
# Only the tests: the editor and the benchmarks add nothing a sanitizer would see.
cmake --build "$build" --target unit_tests qt_tests

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# No leak suppressions: Qt's offscreen widget tests run clean without any.
# The binaries run whole: the build folder also lists tests of targets that
# were not built here.
"$build/tests/unit_tests" --gtest_brief=1
"$build/tests/qt/qt_tests" --gtest_brief=1
