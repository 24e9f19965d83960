#!/usr/bin/env bash
# Builds the game (optimised) and starts it; every argument goes to the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKYCLASH_TESTS=OFF -DSKYCLASH_BENCH=OFF >/dev/null
cmake --build build/release --target skyclash assets
exec build/release/skyclash "$@"
