#!/usr/bin/env bash
# Builds everything with warnings as errors under AddressSanitizer and UndefinedBehaviorSanitizer,
# runs every test, then a bounded fuzzing pass over each parser of outside input, then builds the
# browser game and plays it in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh --test
jobs=$(nproc)

# One tree builds the tests, the benchmarks and, with clang, the libFuzzer programs, so the game
# is compiled once. ctest runs each test program as one process: under the sanitizers a process
# start costs more than most test cases.
fuzz=OFF
if command -v clang++ >/dev/null && [ -n "$(ls fuzz/*.cpp 2>/dev/null)" ]; then
  fuzz=ON
  export CC=clang CXX=clang++
fi
tree=build/test
if [ -f $tree/CMakeCache.txt ] && ! grep -q "^CMAKE_CXX_COMPILER:.*${CXX:-c++}" $tree/CMakeCache.txt; then
  rm -f $tree/CMakeCache.txt # made by another compiler
fi
cmake -S . -B $tree -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKYCLASH_SANITIZE=ON -DSKYCLASH_BENCH=ON \
  -DSKYCLASH_FUZZ=$fuzz -DSKYCLASH_TEST_PER_CASE=OFF
cmake --build $tree -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
# Narration in the window runs never starts the machine's speech service (an address nobody serves).
export SPEECHD_ADDRESS=unix_socket:/nonexistent/skyclash-tests/speechd.sock
ctest --test-dir $tree --output-on-failure -j "$jobs"
# Every benchmark program for a moment, under the sanitizers: one that crashes fails here, not
# only on the day someone measures with it.
bench/run.sh --smoke $tree

# Fuzzing: clang's libFuzzer, a bounded time per target.
if [ $fuzz = ON ]; then
  mkdir -p $tree/fuzz-logs
  for f in $tree/fuzz_*; do
    [ -f "$f" ] && [ -x "$f" ] || continue # only the fuzz programs, not files beside them
    name=$(basename "$f")
    corpus=$tree/fuzz-corpus/$name
    mkdir -p "$corpus"
    seeds=tests/fixtures/fuzz/${name#fuzz_}
    [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
    echo "fuzzing $name for ${SKYCLASH_FUZZ_SECONDS:-20}s"
    "$f" -max_total_time="${SKYCLASH_FUZZ_SECONDS:-20}" -max_len=1048576 -rss_limit_mb=2048 "$corpus" >$tree/fuzz-logs/$name.log 2>&1 \
      || { tail -n 40 $tree/fuzz-logs/$name.log; exit 1; }
  done
fi
# The Debian package, as a distribution builds it (a Release build of the game alone): lintian,
# a run of the unpacked game from a scratch root, and a second build from another folder that must
# give the same bytes (one more Release build; SKYCLASH_PACKAGE_CHECKS=0 leaves both out).
if [ "${SKYCLASH_PACKAGE_CHECKS:-1}" != 0 ]; then
  SKYCLASH_PACKAGE_JOBS=$jobs scripts/package-check.sh
  SKYCLASH_PACKAGE_JOBS=$jobs scripts/repro-check.sh
fi
# The browser build, made and played by touch in headless Chromium on every run. Its libraries are
# built once per set of Debian sources outside the clone (scripts/web-libs.sh); the sounds,
# portraits and icon come from this test tree's bakers.
SKYCLASH_WEB_HOST=$tree ./web.sh --test
/usr/bin/python3 tests/web/save_test.py --site build/web --shots build/web-shots
echo "all tests passed"
