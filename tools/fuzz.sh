#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz/ (clang 14, AddressSanitizer, UndefinedBehavior-
# Sanitizer) and runs each for a bounded time on a scratch copy of its committed seed corpus,
# so the committed corpus never grows. Fails when a target finds a crash, a leak, a hang or a
# runaway allocation; the input that caused it is kept in build-fuzz/crashes/<target>/.
#
#   TORVANE_FUZZ_SECONDS  seconds per target (default 60; 0 skips fuzzing)
#   TORVANE_FUZZ_TARGETS  which targets to run (default: all, "settings tmx")
#   TORVANE_FUZZ_JOBS     parallel fuzzing processes per target (default 1)
#   TORVANE_FUZZ_CORPUS   keep the grown corpus in this folder instead of a scratch one
# Extra arguments go to every fuzzer (for example -max_len=65536).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

# The map target loads textures, which needs an X display.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp -noreset" "$0" "$@"
fi

seconds="${TORVANE_FUZZ_SECONDS:-60}"
jobs="${TORVANE_FUZZ_JOBS:-1}"
compiler="${TORVANE_FUZZ_CXX:-clang++-14}"
all_targets=()
for source in tests/fuzz/*Fuzz.cpp; do
  name="$(basename "$source" Fuzz.cpp)"
  all_targets+=("${name,,}")
done
if [ "$seconds" = 0 ]; then
  echo "fuzz: skipped (TORVANE_FUZZ_SECONDS=0)"
  exit 0
fi
read -r -a targets <<<"${TORVANE_FUZZ_TARGETS:-${all_targets[*]}}"

if ! command -v "$compiler" >/dev/null; then
  echo "fuzz: $compiler not found (tools/setup.sh --test installs clang-14)" >&2
  exit 1
fi

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTORVANE_FUZZ=ON -DTORVANE_BUILD_TESTS=OFF >/dev/null
build_targets=()
for target in "${targets[@]}"; do build_targets+=("torvane_fuzz_${target}"); done
cmake --build build-fuzz -j"$(nproc)" --target "${build_targets[@]}"

# Audio opened by level loading must not look for a sound device.
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
# Leaks count as findings; a report names the files and lines that allocated.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tools/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# Memory-backed where possible: the targets write every input to a file in it.
scratch_parent="${TMPDIR:-/tmp}"
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_parent=/dev/shm
scratch="$(mktemp -d "$scratch_parent/torvane-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"

status=0
for target in "${targets[@]}"; do
  binary="build-fuzz/tests/fuzz/torvane_fuzz_${target}"
  seeds="tests/fuzz/corpus/${target}"
  corpus="${TORVANE_FUZZ_CORPUS:-$scratch/corpus-$target}"
  [ -n "${TORVANE_FUZZ_CORPUS:-}" ] && corpus="$corpus/$target"
  crashes="$root/build-fuzz/crashes/${target}/"
  mkdir -p "$corpus" "$crashes"
  # -L: the seeds include links to the shipped files, which the corpus needs as content.
  cp -L "$seeds"/* "$corpus"/
  options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$crashes")
  [ -f "tests/fuzz/${target}.dict" ] && options+=(-dict="$root/tests/fuzz/${target}.dict")
  if [ "$jobs" -gt 1 ]; then options+=(-fork="$jobs"); fi
  log="$scratch/${target}.log"
  echo "fuzz: ${target} for ${seconds} s (seeds: ${seeds})"
  # The fuzzer runs from the scratch folder: a target that writes files leaves them there.
  if (cd "$scratch" && "$root/$binary" "${options[@]}" "$@" "$corpus") >"$log" 2>&1; then
    # The fuzzer's last progress line: inputs run, coverage, corpus size, speed, memory.
    grep -E '^#[0-9]+' "$log" | tail -n 1 | sed "s/^/fuzz: ${target}: /" || true
  else
    status=1
    echo "fuzz: ${target} FAILED; the end of its output:" >&2
    tail -n 60 "$log" >&2
    unit="$(grep -o 'Test unit written to .*' "$log" | tail -n 1 | sed 's/^Test unit written to //')"
    echo "fuzz: the failing input is ${unit:-in $crashes}; replay it with: ${binary} <file>" >&2
  fi
done
exit "$status"
