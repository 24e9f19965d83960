#!/usr/bin/env bash
# Builds everything with warnings as errors under AddressSanitizer and UndefinedBehaviorSanitizer,
# runs every test, then a bounded fuzzing pass over each parser of outside input.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh --test
jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKYCLASH_SANITIZE=ON -DSKYCLASH_BENCH=ON
cmake --build build/test -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
ctest --test-dir build/test --output-on-failure -j "$jobs"

# Fuzzing: clang's libFuzzer, a bounded time per target.
if command -v clang++ >/dev/null && [ -n "$(ls fuzz/*.cpp 2>/dev/null)" ]; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSKYCLASH_FUZZ=ON -DSKYCLASH_TESTS=OFF -DSKYCLASH_BENCH=OFF >/dev/null
  cmake --build build/fuzz -j "$jobs"
  mkdir -p build/fuzz/logs
  for f in build/fuzz/fuzz_*; do
    [ -f "$f" ] && [ -x "$f" ] || continue # only the fuzz programs, not files beside them
    name=$(basename "$f")
    corpus=build/fuzz/corpus/$name
    mkdir -p "$corpus"
    seeds=tests/fixtures/fuzz/${name#fuzz_}
    [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
    echo "fuzzing $name for ${SKYCLASH_FUZZ_SECONDS:-20}s"
    "$f" -max_total_time="${SKYCLASH_FUZZ_SECONDS:-20}" -max_len=1048576 -rss_limit_mb=2048 "$corpus" >build/fuzz/logs/$name.log 2>&1 \
      || { tail -n 40 build/fuzz/logs/$name.log; exit 1; }
  done
fi
# The browser build, when one was made (./web.sh): played by touch in headless Chromium.
if [ -f build/web/index.html ]; then
  scripts/web-deps.sh --test
  /usr/bin/python3 tests/web/browser_test.py --site build/web --shots build/web-shots
fi
echo "all tests passed"
