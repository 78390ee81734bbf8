#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/,
# runs the unit suite under them (leaks at exit included) and then one end-to-end test with the
# sanitized game. Any report fails the run; reports of the game are kept in build-asan/reports/.
# Tests that draw need a display: without one, the whole run goes under a private Xvfb.
#
#   TORVANE_SANITIZE_E2E   the end-to-end test to run, as "file Class.test_name" below
#                          tests/e2e/, or 0 to skip it
# Extra arguments go to the unit test binary (for example --gtest_filter=Settings*).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp -noreset" "$0" "$@"
fi

e2e="${TORVANE_SANITIZE_E2E:-test_startup.py Startup.test_close_button_ends_the_game_and_rewrites_the_settings}"

cmake -S . -B build-asan -DTORVANE_SANITIZE=ON -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build-asan -j"$(nproc)" --target torvane torvane_tests

export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
# Mesa's softpipe, not llvmpipe: llvmpipe's JIT registers unwind tables while the unwinder's
# lock is held, and the sanitizer's full unwinding in that allocation would deadlock.
export GALLIUM_DRIVER=softpipe
# Full unwinding at every allocation: the fast unwinder stops in system libraries built
# without frame pointers, and then their leaks cannot be matched by the suppressions.
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

echo "sanitize: unit tests"
log="build-asan/unit-tests.log"
if ! build-asan/torvane_tests --gtest_brief=1 "$@" >"$log" 2>&1; then
  echo "sanitize: the unit tests failed or a sanitizer reported; the end of $log:" >&2
  tail -n 80 "$log" >&2
  exit 1
fi
grep -E '^\[  PASSED  \]' "$log" | sed 's/^/sanitize: /' || true

if [ "$e2e" = "0" ]; then
  exit 0
fi
read -r e2e_file e2e_test <<<"$e2e"
echo "sanitize: end-to-end ${e2e_file} ${e2e_test:-}"
reports="build-asan/reports"
rm -rf "$reports"
mkdir -p "$reports"
# The harness hands its environment to the game; reports go to files, since it keeps
# the game's standard error only inside the scratch tree it removes.
e2e_status=0
ASAN_OPTIONS="$ASAN_OPTIONS:log_path=$root/$reports/game" UBSAN_OPTIONS="$UBSAN_OPTIONS:log_path=$root/$reports/game-ub" \
  python3 "tests/e2e/${e2e_file}" --game build-asan/torvane --source "$root" ${e2e_test:+"$e2e_test"} \
  >"$reports/e2e.log" 2>&1 || e2e_status=$?
if [ "$e2e_status" -ne 0 ] || grep -lqs -E 'ERROR: |runtime error' "$reports"/game.* ; then
  echo "sanitize: the sanitized game failed its end-to-end test; the harness said:" >&2
  tail -n 30 "$reports/e2e.log" >&2
  for report in "$reports"/game.*; do
    [ -f "$report" ] && { echo "--- $report" >&2; head -n 80 "$report" >&2; }
  done
  exit 1
fi
echo "sanitize: end-to-end clean"
