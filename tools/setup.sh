#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and tools need, if any are missing.
# Runs apt-get as root directly, otherwise through sudo. Safe to run again: it does
# nothing when everything is present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-14 libclang-rt-14-dev
  libsfml-dev librapidxml-dev zlib1g-dev libzstd-dev
  libgtest-dev googletest libbenchmark-dev
  python3 python3-pil python3-numpy
  xvfb xdotool imagemagick x11-utils time
  fonts-dejavu-core tiled zstd
  libbox2d-dev gnuplot-nox
  clang-format-14 graphviz libx11-dev
)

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
