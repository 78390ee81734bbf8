#!/usr/bin/env bash
# Sets up, builds and starts the game: only the packages and the one program the game needs,
# no tests or benchmarks. On the first run the default settings are copied to
# config/settings.txt, which the game reads and rewrites; the tracked default never changes.
# Arguments go to the game (tools/play.sh --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
configure=(cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}")
# A build folder the test command set up keeps its tests; a new one gets the game alone.
[ -f build/CMakeCache.txt ] || configure+=(-DTORVANE_BUILD_TESTS=OFF -DTORVANE_BUILD_BENCHMARKS=OFF)
"${configure[@]}" >/dev/null
cmake --build build -j"$(nproc)" --target torvane
[ -f config/settings.txt ] || cp config/settings.default.txt config/settings.txt
cd build
exec ./torvane "$@"
