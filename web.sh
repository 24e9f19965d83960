#!/usr/bin/env bash
# Builds the browser version of the game into build/web/ (the page, skyclash.js, skyclash.wasm,
# skyclash.data, the app manifest and icons, the offline worker, and compressed copies), made only
# from Debian's packages: Debian's Emscripten compiles the Debian source packages of SDL2, SDL2_ttf
# with FreeType, SDL2_image with libpng and zlib, SDL2_mixer, Box2D and fmt once per set of sources
# (scripts/web-libs.sh keeps them under ~/.cache/skyclash), then the game.
#   ./web.sh          build the site
#   ./web.sh --test   build it, then play it in headless Chromium (tests/web/browser_test.py)
#   ./web.sh --serve  build it, then serve it on http://127.0.0.1:8000/ (compressed, tools/web_serve.py)
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
mode=${1:-}
if [ "$mode" = "--test" ]; then scripts/web-deps.sh --test; else scripts/web-deps.sh; fi

jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
# The libraries, built once per set of Debian sources and kept outside the clone.
prefix=$(SKYCLASH_WEB_JOBS=$jobs scripts/web-libs.sh)
[ "$mode" = "--deps-only" ] && exit 0
export NODE_PATH=/usr/share/nodejs
export EMCC_CORES=$jobs

# The sounds and portraits the game's bakers make, and the icon, built natively once; a tree that
# has them already (the test tree, SKYCLASH_WEB_HOST=build/test) saves building them again.
host=${SKYCLASH_WEB_HOST:-build/web-host}
if [ -z "${SKYCLASH_WEB_HOST:-}" ]; then
  scripts/deps.sh
  cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKYCLASH_TESTS=OFF \
    -DSKYCLASH_BENCH=OFF >/dev/null
fi
cmake --build "$host" -j "$jobs" --target assets icon
generated=$root/$host/generated
icons=$root/build/web-icons
mkdir -p "$icons"
for size in 192 512; do
  "$host/tools/icon" --size $size "$icons/icon-$size.png"
done

# The game itself, and the site.
# Debian's Python runs the site's tools (fonttools and brotli are Debian packages).
emcmake cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DSKYCLASH_TESTS=OFF -DSKYCLASH_BENCH=OFF -DSKYCLASH_WEB_SITE="$root/build/web" \
  -DWEB_GENERATED="$generated" -DWEB_ICONS="$icons" -DPython3_EXECUTABLE=/usr/bin/python3 >/dev/null
cmake --build build/web-build -j "$jobs" --target web_site

echo "web.sh: the site is in build/web/"
case "$mode" in
--test) exec /usr/bin/python3 tests/web/browser_test.py --site build/web --shots build/web-shots ;;
--serve) exec /usr/bin/python3 tools/web_serve.py --directory build/web --port 8000 ;;
esac
