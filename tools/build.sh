#!/usr/bin/env bash
# Configures and builds everything into build/ (the game, the library, the tests, the benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  -DTORVANE_BUILD_TESTS=ON -DTORVANE_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build -j"$(nproc)"
