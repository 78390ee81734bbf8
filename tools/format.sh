#!/usr/bin/env bash
# Formats the tracked C++ files in src, tests, bench and tools in place with clang-format-14.
# With --check nothing changes: it lists each file that is not formatted and exits 1 if any.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: tools/format.sh [--check]" >&2; exit 2 ;;
esac

if ! command -v clang-format-14 >/dev/null; then
  echo "tools/format.sh: clang-format-14 is not installed (apt-get install clang-format-14)" >&2
  exit 2
fi

files=()
while IFS= read -r file; do
  if [ -f "$file" ]; then files+=("$file"); fi
done < <(git ls-files -- 'src/*.cpp' 'src/*.hpp' 'tests/*.cpp' 'tests/*.hpp' 'bench/*.cpp' 'bench/*.hpp' \
  'tools/*.cpp' 'tools/*.hpp' ':(exclude)tests/fuzz/corpus')
[ "${#files[@]}" -gt 0 ] || exit 0

if ! "$check"; then
  clang-format-14 --style=file -i "${files[@]}"
  exit 0
fi
status=0
for file in "${files[@]}"; do
  if ! clang-format-14 --style=file "$file" | cmp -s - "$file"; then
    echo "$file"
    status=1
  fi
done
exit "$status"
