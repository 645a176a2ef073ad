#!/usr/bin/env bash
# Sets up, builds and starts the Tabula editor. Without a display it runs
# offscreen, saves a screenshot of its main window and says where.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target tabula
exec build/app/tabula "$@"
