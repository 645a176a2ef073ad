#!/usr/bin/env bash
# Sets up, builds and runs every test of Tabula.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTABULA_WERROR=ON
cmake --build build
# Widget tests draw on Qt's offscreen platform: no display needed.
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure
