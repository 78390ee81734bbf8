#!/usr/bin/env bash
# Checks what the build gives to others, on the build in build/ (tools/build.sh first):
#   - `cpack -G DEB` makes a .deb holding the game in /usr/games, its data in
#     /usr/share/games/torvane, desktop entry, icons, metainfo, manual page, copyright file and
#     Debian changelog, and neither the fonts (fonts-dejavu-core has them) nor development files;
#     its dependencies name the libraries it links and the fonts' package;
#   - lintian --pedantic finds no error or warning in it, appstreamcli and desktop-file-validate
#     accept its metainfo and desktop entry, and its manual page renders;
#   - the consumer project in tests/consumer/ builds and reads the shipped map both through
#     find_package (against an install into a scratch prefix) and through add_subdirectory.
# Every step is bounded by TORVANE_PACKAGE_TIMEOUT seconds (default 900).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
limit="${TORVANE_PACKAGE_TIMEOUT:-900}"
jobs="$(nproc)"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/torvane-package.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

fail() { echo "package: $*" >&2; exit 1; }
step() { timeout "$limit" "$@" >"$scratch/step.log" 2>&1 || { tail -n 40 "$scratch/step.log" >&2; fail "failed: $*"; }; }

echo "package: cpack -G DEB"
step cpack -G DEB --config build/CPackConfig.cmake -B "$scratch/deb"
deb="$(find "$scratch/deb" -maxdepth 1 -name 'torvane_*.deb' | head -n 1)"
[ -n "$deb" ] || fail "cpack made no torvane_*.deb"
dpkg-deb --field "$deb" Package Version Architecture Depends | sed 's/^/package: /'
depends="$(dpkg-deb --field "$deb" Depends)"
for library in libsfml-graphics2.5 libsfml-window2.5 libsfml-audio2.5 libsfml-system2.5 libx11-6 libzstd1 zlib1g \
  libc6 libstdc++6 fonts-dejavu-core; do
  grep -q "\b${library}\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
contents="$scratch/contents.txt"
dpkg-deb --contents "$deb" | awk '{print $NF}' >"$contents"
data=./usr/share/games/torvane
for path in ./usr/games/torvane $data/assets/Maps/topdowntest01.tmx $data/config/settings.default.txt \
  ./usr/share/applications/org.torvane.Torvane.desktop ./usr/share/metainfo/org.torvane.Torvane.metainfo.xml \
  ./usr/share/icons/hicolor/16x16/apps/org.torvane.Torvane.png \
  ./usr/share/icons/hicolor/256x256/apps/org.torvane.Torvane.png ./usr/share/man/man6/torvane.6.gz \
  ./usr/share/doc/torvane/copyright ./usr/share/doc/torvane/changelog.Debian.gz ./usr/share/doc/torvane/README.md; do
  grep -qx -- "$path" "$contents" || fail "the .deb lacks $path"
done
if grep -E '^\./usr/(include|lib)/|^\./usr/bin/' "$contents"; then fail "the .deb holds development files or /usr/bin"; fi
if grep -iE '\.ttf$|/Fonts/' "$contents"; then fail "the .deb holds fonts that fonts-dejavu-core has"; fi
echo "package: $(basename "$deb"): $(wc -l <"$contents") entries"

echo "package: lintian --pedantic"
# lintian warns when run as root, on standard error; its findings go to standard output.
timeout "$limit" lintian --pedantic --display-info --fail-on error,warning "$deb" >"$scratch/lintian.txt" \
  2>"$scratch/lintian.err" || { cat "$scratch/lintian.txt" "$scratch/lintian.err" >&2; fail "lintian failed"; }
if grep -E '^[EW]: ' "$scratch/lintian.txt" >&2; then fail "lintian found errors or warnings"; fi
sed 's/^/package: lintian: /' "$scratch/lintian.txt"

echo "package: metainfo, desktop entry and manual page of the .deb"
unpacked="$scratch/unpacked"
dpkg-deb --extract "$deb" "$unpacked"
step appstreamcli validate --pedantic --no-net "$unpacked/usr/share/metainfo/org.torvane.Torvane.metainfo.xml"
if grep -E '^[EW]: ' "$scratch/step.log" >&2; then fail "appstreamcli found errors or warnings"; fi
step desktop-file-validate "$unpacked/usr/share/applications/org.torvane.Torvane.desktop"
[ ! -s "$scratch/step.log" ] || { cat "$scratch/step.log" >&2; fail "desktop-file-validate complained"; }
man_page="$scratch/torvane.6.txt"
MANWIDTH=80 timeout "$limit" man -l "$unpacked/usr/share/man/man6/torvane.6.gz" >"$man_page" 2>"$scratch/man.err" ||
  { cat "$scratch/man.err" >&2; fail "man -l failed"; }
[ ! -s "$scratch/man.err" ] || { cat "$scratch/man.err" >&2; fail "the manual page renders with warnings"; }
grep -q -- "--players" "$man_page" || { cat "$man_page" >&2; fail "the manual page lacks the options"; }
"$unpacked/usr/games/torvane" --version | grep -qx "torvane $(dpkg-deb --field "$deb" Version | cut -d- -f1)" ||
  fail "the packaged game gives a wrong --version"
echo "package: manual page $(wc -l <"$man_page") lines"

map="$root/assets/Maps/topdowntest01.tmx"
check_consumer() {
  local binary="$1"
  "$binary" "$map" >"$scratch/read_map.txt" 2>&1 || { cat "$scratch/read_map.txt" >&2; fail "$binary failed"; }
  grep -qx "map 30 x 17" "$scratch/read_map.txt" || { cat "$scratch/read_map.txt" >&2; fail "$binary read the map wrong"; }
}

echo "package: consumer through find_package"
step cmake --install build --prefix "$scratch/prefix" --component development
step cmake -S tests/consumer -B "$scratch/consumer-installed" -DCMAKE_PREFIX_PATH="$scratch/prefix"
step cmake --build "$scratch/consumer-installed" -j"$jobs"
check_consumer "$scratch/consumer-installed/read_map"

echo "package: consumer through add_subdirectory"
step cmake -S tests/consumer -B "$scratch/consumer-subdirectory" -DTORVANE_SOURCE_DIR="$root"
step cmake --build "$scratch/consumer-subdirectory" -j"$jobs"
check_consumer "$scratch/consumer-subdirectory/read_map"
# As a subproject Torvane builds its framework only: no game, tests or benchmarks.
for target in torvane torvane_tests torvane_bench; do
  [ ! -e "$scratch/consumer-subdirectory/torvane/$target" ] || fail "the subproject built $target"
done
echo "package: all checks passed"
