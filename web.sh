#!/usr/bin/env bash
# Builds the browser version of the game into build/web/ (index.html, skyclash.js, skyclash.wasm,
# skyclash.data), made only from Debian's packages: Debian's Emscripten compiles the Debian source
# packages of SDL2, SDL2_ttf with FreeType, SDL2_image with libpng and zlib, SDL2_mixer, Box2D and
# fmt into build/web-deps/ (kept and reused between runs), then the game.
#   ./web.sh          build the site
#   ./web.sh --test   build it, then play it in headless Chromium (tests/web/browser_test.py)
#   ./web.sh --serve  build it, then serve it on http://127.0.0.1:8000/
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
mode=${1:-}
if [ "$mode" = "--test" ]; then scripts/web-deps.sh --test; else scripts/web-deps.sh; fi

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
deps=$root/build/web-deps
prefix=$deps/prefix
mkdir -p "$deps/src" "$deps/build" "$prefix"
# Debian's Emscripten loads acorn from Debian's node modules; its system libraries (libc, libc++)
# come built in its own package.
export NODE_PATH=/usr/share/nodejs
export EMCC_CORES=$jobs

# Unpacks Debian source package $1 (with Debian's patches) into build/web-deps/src/$1 and prints
# the folder.
unpack() {
  local pkg=$1 dir=$deps/src/$1
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$deps/src/$pkg.dl"
    mkdir -p "$deps/src/$pkg.dl"
    (cd "$deps/src/$pkg.dl" && apt-get source --download-only "$pkg" >"$deps/src/$pkg.log" 2>&1) ||
      { echo "web.sh: cannot fetch the source package $pkg (see $deps/src/$pkg.log)" >&2; exit 1; }
    dpkg-source --no-check -x "$deps/src/$pkg.dl"/*.dsc "$dir" >>"$deps/src/$pkg.log" 2>&1
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

failed=()
# Builds CMake project $2 (a Debian source package $1, optional sub folder $3) with the remaining
# arguments as options, and installs it into the prefix once.
build_dep() {
  local pkg=$1 sub=$2
  shift 2
  local stamp=$deps/build/$pkg.done
  [ -f "$stamp" ] && return 0
  local src
  src=$(unpack "$pkg") || { failed+=("$pkg"); return 1; }
  echo "web.sh: building $pkg for WebAssembly"
  local log=$deps/build/$pkg.log
  if emcmake cmake -S "$src/$sub" -B "$deps/build/$pkg" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$log" 2>&1 &&
    cmake --build "$deps/build/$pkg" -j "$jobs" >>"$log" 2>&1 &&
    cmake --install "$deps/build/$pkg" >>"$log" 2>&1; then
    touch "$stamp"
  else
    echo "web.sh: $pkg does not build for WebAssembly; the last lines of $log:" >&2
    tail -n 15 "$log" >&2
    failed+=("$pkg")
    return 1
  fi
}

# zlib's CMake file wants Windows resources that Debian's source package leaves out; its own
# configure script builds the static library.
if [ ! -f "$deps/build/zlib.done" ]; then
  src=$(unpack zlib)
  echo "web.sh: building zlib for WebAssembly"
  rm -rf "$deps/build/zlib" && cp -r "$src" "$deps/build/zlib"
  if (cd "$deps/build/zlib" && emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j "$jobs" libz.a && emmake make install) >"$deps/build/zlib.log" 2>&1; then
    touch "$deps/build/zlib.done"
  else
    echo "web.sh: zlib does not build for WebAssembly; see $deps/build/zlib.log" >&2
    tail -n 15 "$deps/build/zlib.log" >&2
    failed+=(zlib)
  fi
fi
build_dep libpng1.6 "" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF \
  -DPNG_BUILD_ZLIB=OFF -DZLIB_ROOT="$prefix" || true
build_dep freetype "" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix" || true
build_dep libsdl2 "" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF || true
build_dep libsdl2-ttf "" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF || true
build_dep libsdl2-image "" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF || true
build_dep libsdl2-mixer "" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF || true
build_dep box2d "" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF || true
build_dep fmtlib "" -DFMT_TEST=OFF -DFMT_DOC=OFF || true
build_dep nlohmann-json3 "" -DJSON_BuildTests=OFF -DJSON_Install=ON || true

if [ ${#failed[@]} -gt 0 ]; then
  echo "web.sh: these libraries did not build for WebAssembly: ${failed[*]}" >&2
  exit 1
fi
[ "$mode" = "--deps-only" ] && exit 0

# The sounds and portraits the game's bakers make, built natively once.
scripts/deps.sh
cmake -S . -B build/web-host -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKYCLASH_TESTS=OFF \
  -DSKYCLASH_BENCH=OFF >/dev/null
cmake --build build/web-host -j "$jobs" --target assets
generated=""
for d in build/web-host/generated build/web-host/data; do
  [ -d "$d" ] && generated=$root/$d && break
done

# The game itself, and the site.
emcmake cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DSKYCLASH_TESTS=OFF -DSKYCLASH_BENCH=OFF -DSKYCLASH_WEB_SITE="$root/build/web" \
  -DWEB_GENERATED="$generated" >/dev/null
cmake --build build/web-build -j "$jobs" --target web_site

echo "web.sh: the site is in build/web/ ($(du -sh build/web | cut -f1))"
case "$mode" in
--test) exec /usr/bin/python3 tests/web/browser_test.py --site build/web --shots build/web-shots ;;
--serve) exec python3 -m http.server --bind 127.0.0.1 --directory build/web 8000 ;;
esac
