#!/usr/bin/env bash
# Reproducible builds: the package build made from two different folders (a copy of the sources
# at another path, built in a build folder of another name and depth) must install byte-identical
# files: the game's binary, unstripped and stripped, and every data file. The first side is the
# given build folder (default build/deb, as scripts/package-check.sh leaves it, rebuilt if stale);
# the second is built from scratch in a temporary folder, so a run costs one Release build of the
# game.
#   scripts/repro-check.sh [BUILD_DIR]
# Set SKYCLASH_PACKAGE_JOBS to limit the build's parallel jobs.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
first=${1:-$src/build/deb}
jobs=${SKYCLASH_PACKAGE_JOBS:-$(nproc)}
work=$(mktemp -d "${TMPDIR:-/tmp}/skyclash-repro-XXXXXX")
trap 'rm -rf "$work"' EXIT

build() { # SOURCE BUILD
  # The distribution's default compiler, as scripts/package-check.sh builds with.
  env -u CC -u CXX cmake -S "$1" -B "$2" -G Ninja -DSKYCLASH_PACKAGE=ON >/dev/null
  cmake --build "$2" -j "$jobs" >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log"; exit 1; }
}

# The second copy of the sources: what git tracks plus the work in progress, without build trees.
other=$work/elsewhere/sources-copy
mkdir -p "$other"
(cd "$src" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$other")
build "$src" "$first"
build "$other" "$work/b2/out"

for side in one two; do
  [ $side = one ] && b=$first || b=$work/b2/out
  DESTDIR=$work/$side cmake --install "$b" --prefix /usr >/dev/null
  mkdir -p "$work/$side-strip"
  strip -o "$work/$side-strip/skyclash" "$work/$side/usr/games/skyclash"
done
status=0
if cmp "$work/one/usr/games/skyclash" "$work/two/usr/games/skyclash"; then
  echo "binary: identical ($(sha256sum <"$work/one/usr/games/skyclash" | cut -c1-16)...)"
else
  echo "binary: differs between $first and $work/b2/out"
  status=1
fi
cmp "$work/one-strip/skyclash" "$work/two-strip/skyclash" && echo "stripped binary: identical" || status=1
if diff -r "$work/one" "$work/two" >"$work/diff.txt"; then
  echo "installed tree: identical ($(find "$work/one" -type f | wc -l) files)"
else
  echo "installed tree: differs"
  head -n 20 "$work/diff.txt"
  status=1
fi
# Neither build folder's path may be written into the game.
for p in "$src" "$other" "$first" "$work"; do
  if grep -q -a -F "$p" "$work/two/usr/games/skyclash" "$work/one/usr/games/skyclash"; then
    echo "a build path is in the binary: $p"
    status=1
  fi
done
[ $status = 0 ] && echo "reproducible: the two builds are identical"
exit $status
