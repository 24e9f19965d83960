#!/usr/bin/env bash
# Builds the libraries of the browser build for WebAssembly, from Debian's source packages with
# Debian's Emscripten: zlib, libpng, FreeType, SDL2, SDL2_ttf, SDL2_image, SDL2_mixer (with its
# built-in Ogg Vorbis decoder), Box2D, fmt and nlohmann-json. Prints the installed prefix.
#
# They are built once per set of sources and kept outside the clone, in
#   ${SKYCLASH_WEB_LIBS:-${XDG_CACHE_HOME:-~/.cache}/skyclash/web-libs}/<key>/
# where the key is made of this script, the Emscripten version and the exact version of each
# source package apt would fetch: a fresh clone (CI) reuses the build, and a new Debian upload or a
# change here builds them again. Inside: src/ (unpacked sources), build/ (builds, their logs, and a
# <package>.done stamp each: delete one to build that library again) and prefix/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=${SKYCLASH_WEB_JOBS:-$(nproc)}
[ "$jobs" -gt 6 ] && jobs=6
# Debian's Emscripten loads acorn from Debian's node modules; its system libraries (libc, libc++)
# come built in its own package.
export NODE_PATH=/usr/share/nodejs
export EMCC_CORES=$jobs

SOURCES=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer box2d fmtlib nlohmann-json3)
key_text() {
  sha256sum "$here/web-libs.sh" | cut -d' ' -f1
  emcc --version 2>/dev/null | head -n 1
  # The .dsc files apt would fetch name the exact versions; nothing is downloaded.
  apt-get source --print-uris "${SOURCES[@]}" 2>/dev/null | awk '$2 ~ /\.dsc$/ { print $2, $4 }' | sort
}
key=$(key_text | sha256sum | cut -c1-16)
cache=${SKYCLASH_WEB_LIBS:-${XDG_CACHE_HOME:-$HOME/.cache}/skyclash/web-libs}
deps=$cache/$key
prefix=$deps/prefix
mkdir -p "$deps/src" "$deps/build" "$prefix"
# One build at a time per key (two clones testing at once share it).
exec 9>"$deps/.lock"
flock 9
if [ -f "$deps/complete" ]; then
  echo "$prefix"
  exit 0
fi
key_text >"$deps/key.txt"

# Unpacks Debian source package $1 (with Debian's patches) into src/$1 and prints the folder.
unpack() {
  local pkg=$1 dir=$deps/src/$1
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$deps/src/$pkg.dl"
    mkdir -p "$deps/src/$pkg.dl"
    (cd "$deps/src/$pkg.dl" && apt-get source --download-only "$pkg" >"$deps/src/$pkg.log" 2>&1) ||
      { echo "web-libs.sh: cannot fetch the source package $pkg (see $deps/src/$pkg.log)" >&2; return 1; }
    dpkg-source --no-check -x "$deps/src/$pkg.dl"/*.dsc "$dir" >>"$deps/src/$pkg.log" 2>&1
    rm -rf "$deps/src/$pkg.dl"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

failed=()
# Builds the CMake project of Debian source package $1 with the remaining arguments as options,
# and installs it into the prefix once.
build_dep() {
  local pkg=$1
  shift
  local stamp=$deps/build/$pkg.done
  [ -f "$stamp" ] && return 0
  local src
  src=$(unpack "$pkg") || { failed+=("$pkg"); return 1; }
  echo "web-libs.sh: building $pkg for WebAssembly" >&2
  local log=$deps/build/$pkg.log
  if emcmake cmake -S "$src" -B "$deps/build/$pkg" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$log" 2>&1 &&
    cmake --build "$deps/build/$pkg" -j "$jobs" >>"$log" 2>&1 &&
    cmake --install "$deps/build/$pkg" >>"$log" 2>&1; then
    touch "$stamp"
  else
    echo "web-libs.sh: $pkg does not build for WebAssembly; the last lines of $log:" >&2
    tail -n 15 "$log" >&2
    failed+=("$pkg")
    return 1
  fi
}

# zlib's CMake file wants Windows resources that Debian's source package leaves out; its own
# configure script builds the static library.
if [ ! -f "$deps/build/zlib.done" ]; then
  if src=$(unpack zlib); then
    echo "web-libs.sh: building zlib for WebAssembly" >&2
    rm -rf "$deps/build/zlib" && cp -r "$src" "$deps/build/zlib"
    if (cd "$deps/build/zlib" && emconfigure ./configure --static --prefix="$prefix" &&
      emmake make -j "$jobs" libz.a && emmake make install) >"$deps/build/zlib.log" 2>&1; then
      touch "$deps/build/zlib.done"
    else
      echo "web-libs.sh: zlib does not build for WebAssembly; see $deps/build/zlib.log" >&2
      tail -n 15 "$deps/build/zlib.log" >&2
      failed+=(zlib)
    fi
  else
    failed+=(zlib)
  fi
fi
build_dep libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF \
  -DPNG_BUILD_ZLIB=OFF -DZLIB_ROOT="$prefix" || true
build_dep freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix" || true
build_dep libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF || true
build_dep libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF || true
build_dep libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF || true
# Ogg Vorbis through SDL_mixer's own stb_vorbis decoder (part of Debian's source package): the
# sounds of the download are Ogg, a seventh of their WAV size.
build_dep libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF \
  -DSDL2MIXER_CMD=OFF || true
build_dep box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF || true
build_dep fmtlib -DFMT_TEST=OFF -DFMT_DOC=OFF || true
build_dep nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON || true

if [ ${#failed[@]} -gt 0 ]; then
  echo "web-libs.sh: these libraries did not build for WebAssembly: ${failed[*]}" >&2
  exit 1
fi
touch "$deps/complete"
echo "$prefix"
