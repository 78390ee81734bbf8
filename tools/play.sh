#!/usr/bin/env bash
# Sets up, builds and starts the game. On the first run the default settings are copied to
# config/settings.txt, which the game reads and rewrites; the tracked default never changes.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh
[ -f config/settings.txt ] || cp config/settings.default.txt config/settings.txt
cd build
exec ./torvane
