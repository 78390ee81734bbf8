#!/usr/bin/env bash
# Installs the Debian packages a task needs, if any are missing:
#
#   tools/setup.sh          what building and playing the game needs (tools/packages-play.txt)
#   tools/setup.sh --test   that and what the tests, benchmarks and tools need (tools/packages-test.txt)
#
# Runs apt-get as root directly, otherwise through sudo. Safe to run again: it does nothing
# when everything is present.
set -euo pipefail
cd "$(dirname "$0")"

lists=(packages-play.txt)
case "${1:-}" in
  "") ;;
  --test) lists+=(packages-test.txt) ;;
  *) echo "usage: tools/setup.sh [--test]" >&2; exit 2 ;;
esac

packages=()
for list in "${lists[@]}"; do
  while read -r package _; do
    [ -n "$package" ] && [ "${package:0:1}" != "#" ] && packages+=("$package")
  done <"$list"
done

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt_get=(apt-get)
else
  apt_get=(sudo apt-get)
fi
"${apt_get[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
