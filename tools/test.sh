#!/usr/bin/env bash
# Sets up, builds and runs every test: unit tests and the end-to-end tests of the real game,
# then the checks of the package and of a project built on the framework, the sanitizer pass
# and the fuzzers.
# Without a display, the tests that draw get a private Xvfb; the end-to-end tests always
# start their own. Machines here have no sound device: OpenAL gets its null output.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --test
tools/build.sh

export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for display in $(seq 90 140); do
    [ -e "/tmp/.X${display}-lock" ] && continue
    # -noreset: otherwise the server resets whenever its last client leaves, and a test that
    # connects during the reset fails to open the display.
    Xvfb ":${display}" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":${display}"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    break
  done
fi

(cd build && ctest --output-on-failure -j"$(nproc)" "$@")

# The .deb and the consumer project, then the sanitizer pass and the fuzzers, each bounded;
# TORVANE_PACKAGE_RUN=0, TORVANE_SANITIZE_RUN=0 or TORVANE_FUZZ_SECONDS=0 skips one.
if [ "${TORVANE_PACKAGE_RUN:-1}" != 0 ]; then tools/package_check.sh; fi
if [ "${TORVANE_SANITIZE_RUN:-1}" != 0 ]; then tools/sanitize.sh; fi
if [ "${TORVANE_FUZZ_SECONDS:-60}" != 0 ]; then tools/fuzz.sh; fi
