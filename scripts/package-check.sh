#!/usr/bin/env bash
# Builds the Debian package as a distribution would (a Release build of the game alone, in the
# games layout), checks it with lintian, unpacks it into a scratch root with dpkg -x and runs the
# unpacked game headless from there with a fresh home: it must find its data in the unpacked
# /usr/share/games/skyclash, never in the source tree. Then the desktop files are validated.
#   scripts/package-check.sh [BUILD_DIR]        (default build/deb; prints the .deb's path last)
# Set SKYCLASH_PACKAGE_JOBS to limit the build's parallel jobs.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build/deb}
jobs=${SKYCLASH_PACKAGE_JOBS:-$(nproc)}
work=$(mktemp -d "${TMPDIR:-/tmp}/skyclash-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package check: $*" >&2
  exit 1
}

# The distribution's default compiler (g++), whatever compiler the test build chose (./test.sh
# picks clang for the fuzzers).
# A tree configured with another compiler starts afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:FILEPATH=/usr/bin/c++$' "$build/CMakeCache.txt"; then
  rm -f "$build/CMakeCache.txt"
fi
env -u CC -u CXX cmake -S "$src" -B "$build" -G Ninja -DSKYCLASH_PACKAGE=ON >/dev/null
cmake --build "$build" -j "$jobs" >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log"; fail "the build failed"; }
rm -f "$build"/skyclash_*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$build"/skyclash_*.deb)

echo "== control"
dpkg-deb -f "$deb" Package Version Architecture Section Depends Recommends
dpkg-deb -c "$deb" >"$work/contents.txt"
echo "== files (the data folder summarised)"
awk '$1 ~ /^-/ {sub(/^\./, "", $6); print $1, $2, $6}' "$work/contents.txt" | grep -v ' /usr/share/games/skyclash/'
echo "   ... and $(grep -c '^-.*/usr/share/games/skyclash/' "$work/contents.txt") files under /usr/share/games/skyclash/"
# Every file is root's; nothing outside /usr.
awk '$2 != "root/root" {print; bad=1} END {exit bad}' "$work/contents.txt" || fail "files not owned by root"
awk '{print $6}' "$work/contents.txt" | grep -v '^\./usr/\|^\./$' && fail "files outside /usr"
for f in usr/games/skyclash usr/share/games/skyclash/DataTable/ConfigFighter.json \
  usr/share/games/skyclash/Audio/Menu/CLICK.wav usr/share/applications/io.github.skyclash.Skyclash.desktop \
  usr/share/metainfo/io.github.skyclash.Skyclash.metainfo.xml usr/share/icons/hicolor/scalable/apps/io.github.skyclash.Skyclash.svg \
  usr/share/icons/hicolor/16x16/apps/io.github.skyclash.Skyclash.png usr/share/icons/hicolor/512x512/apps/io.github.skyclash.Skyclash.png \
  usr/share/man/man6/skyclash.6.gz usr/share/doc/skyclash/copyright usr/share/doc/skyclash/changelog.Debian.gz; do
  grep -q " \./$f\$" "$work/contents.txt" || fail "missing from the package: /$f"
done

if command -v lintian >/dev/null; then
  echo "== lintian"
  # Errors fail the check; warnings and notes are printed (docs/packaging.md says why each stays).
  lintian --no-cfg --display-info "$deb" | tee "$work/lintian.txt" || true
  grep -q '^E: ' "$work/lintian.txt" && fail "lintian reports errors"
  echo "lintian: no errors"
else
  echo "== lintian not installed: skipped"
fi

echo "== the unpacked game"
root=$work/root
dpkg -x "$deb" "$root"
home=$work/home
cd / # nowhere near the source tree
"$root/usr/games/skyclash" --version
env -u SKYCLASH_DATA_DIR HOME="$home" XDG_DATA_HOME= XDG_CONFIG_HOME= \
  "$root/usr/games/skyclash" --headless --frames 90 --dump "$work/dump.json" --events "$work/events.jsonl"
data=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["dataDir"])' "$work/dump.json")
echo "read its data from $data"
[ "$(realpath "$data")" = "$(realpath "$root/usr/share/games/skyclash")" ] || fail "the unpacked game read $data"
grep -q '"view":"MenuView"' "$work/events.jsonl" || fail "the unpacked game did not reach the menu"
[ -f "$home/.local/share/skyclash/prefs.json" ] || fail "no saves under \$HOME/.local/share/skyclash"
# A screenshot needs the text library and the fonts: the packaged game finds both.
"$root/usr/games/skyclash" --headless --home "$work/home2" --frames 70 --screenshot "$work/menu.png" \
  || fail "the unpacked game could not draw its menu"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/io.github.skyclash.Skyclash.desktop" && echo "desktop entry: valid"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$root/usr/share/metainfo/io.github.skyclash.Skyclash.metainfo.xml"
fi
echo "package check passed: $deb"
