#!/usr/bin/env bash
# Measures the game's speed and memory figures and prints them against their targets.
#
#   bench/run.sh                 the quick figures (a few minutes): frame, render, memory, portraits
#   bench/run.sh --build         also a clean Release build of the game on 2 cores, and its 10
#                                slowest compile units from .ninja_log
#   bench/run.sh --test-sh       also ./test.sh from a clean clone on 2 cores (long)
#   bench/run.sh --smoke [DIR]   only runs every benchmark program in DIR (default build/test) for a
#                                moment each, so one that crashes fails: ./test.sh does this
#
# Everything runs pinned (taskset): one core for the benchmarks, cores 0-1 for the 2-core figures
# (BENCH_CORE and BUILD_CORES change them). BUILD_DIR (default build/bench) is a Release tree made
# here with the benchmarks and tools.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
core=${BENCH_CORE:-2}
cores2=${BUILD_CORES:-0,1}
dir=${BUILD_DIR:-build/bench}
want_build=0 want_test=0
case ${1:-} in
--smoke)
  # Every benchmark program, each benchmark once or for a hundredth of a second: a crash or a
  # benchmark that reports an error fails the run.
  smoke=${2:-build/test}
  found=0
  for p in "$smoke"/bench_*; do
    [ -f "$p" ] && [ -x "$p" ] || continue
    found=1
    out=$(mktemp)
    # Each program works in a temporary folder of its own (its homes have fixed names), so runs of
    # two users, or two runs side by side, never meet.
    own=$(mktemp -d)
    if ! TMPDIR=$own "$p" --benchmark_min_time=0.01 --benchmark_format=json >"$out" 2>"$out.err" ||
      grep -q '"error_occurred": true' "$out"; then
      echo "benchmark $(basename "$p") failed:" >&2
      grep -A1 '"error_message"' "$out" >&2 || true
      tail -n 30 "$out.err" >&2
      rm -rf "$out" "$out.err" "$own"
      exit 1
    fi
    echo "benchmark $(basename "$p"): $(grep -c '"run_name"' "$out") ran"
    rm -rf "$out" "$out.err" "$own"
  done
  [ $found = 1 ] || { echo "no benchmark programs in $smoke" >&2; exit 1; }
  exit 0
  ;;
esac
for a in "$@"; do
  case $a in
  --build) want_build=1 ;;
  --test-sh) want_test=1 ;;
  *) echo "unknown option $a" >&2; exit 2 ;;
  esac
done

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKYCLASH_TESTS=OFF -DSKYCLASH_BENCH=ON >/dev/null
cmake --build "$dir" -j 8 >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
battle="player=0,npc=3,map=1,mode=VERSUS,difficulty=HARD"
rows=()
row() { rows+=("$(printf '| %s | %s | %s |' "$1" "$2" "$3")"); }

# Whole battle frame, headless, with allocations per fighting frame.
taskset -c "$core" "$dir/bench_battle" --benchmark_min_time=3 --benchmark_format=json >"$tmp/battle.json" 2>/dev/null
frame=$(python3 -c "import json,sys; b=json.load(open('$tmp/battle.json'))['benchmarks'][0]; print('%.2f µs (%.0f k frames/s), %.1f allocations a frame' % (b['cpu_time'], b['fps']/1000, b['allocs']))")
row "Battle frame headless (bench_battle, CPU time)" "$frame" "≤ 6 µs, no allocation in a steady frame"

# Software render of a busy battle frame, and the two synthetic frames.
taskset -c "$core" "$dir/bench_render" --benchmark_format=json >"$tmp/render.json" 2>/dev/null
render=$(python3 -c "
import json; d={b['name']: b['cpu_time'] for b in json.load(open('$tmp/render.json'))['benchmarks']}
print('%.1f ms (shapes %.1f ms, canvas %.1f ms)' % (d['BM_BattleFrame'], d['BM_RendererFrame'], d['BM_CanvasFrame']))")
row "Software render of a battle frame (bench_render BM_BattleFrame)" "$render" "≤ 6 ms"

# The frames players see, stepped and drawn in software: a busy fight (and with 120 more effects),
# under a dialog, the result screen, the menu with its missions panel.
taskset -c "$core" "$dir/bench_frames" --benchmark_min_time=2 --benchmark_format=json >"$tmp/frames.json" 2>/dev/null
frames=$(python3 -c "
import json; d={b['name']: b['cpu_time'] for b in json.load(open('$tmp/frames.json'))['benchmarks']}
print('%.2f ms (120 more effects %.2f ms); under a dialog %.2f ms; result screen %.2f ms; menu and missions %.2f ms' % (d['BM_BusyFight/0'], d['BM_BusyFight/120'], d['BM_BusyFightDialog'], d['BM_ResultScreen'], d['BM_MenuMissions']))")
row "A busy fight stepped and drawn in software (bench_frames)" "$frames" "≤ 0.5× the landed build's (bench/compare.sh)"

# Every other benchmark program, so none is left unrun: their own figures, one line each.
for p in engine fighter opponent; do
  taskset -c "$core" "$dir/bench_$p" --benchmark_format=json >"$tmp/$p.json" 2>/dev/null ||
    { echo "bench_$p failed" >&2; exit 1; }
  line=$(python3 -c "
import json; bs=json.load(open('$tmp/$p.json'))['benchmarks']
print('; '.join('%s %.2f %s' % (b['name'].replace('BM_', ''), b['cpu_time'], b['time_unit'].replace('us', 'µs')) for b in bs))")
  row "bench_$p" "$line" "—"
done

# A window fight under a software display (Xvfb), 30 s of play: CPU share and peak memory, with a
# sound device (SDL's dummy driver mixes like a real one) and without one.
if command -v xvfb-run >/dev/null; then
  for audio in dummy none; do
    SDL_AUDIODRIVER=$audio SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1280x720x24" \
      /usr/bin/time -f "%U %S %e %M" -o "$tmp/window-$audio.txt" \
      taskset -c "$core" "$dir/skyclash" --home "$tmp/home-window-$audio" --battle "$battle" --seconds 30 \
      >/dev/null 2>&1 || true
  done
  cpu=$(awk '{printf "%.0f %%", 100 * ($1 + $2) / $3}' "$tmp/window-dummy.txt")
  row "Window fight, software display: CPU per second of play" "$cpu" "≤ 40 %"
  mem=$(awk '{printf "%.0f MB", $4 / 1024}' "$tmp/window-dummy.txt")
  memq=$(awk '{printf "%.0f MB", $4 / 1024}' "$tmp/window-none.txt")
  row "Peak memory, window fight (with / without a sound device)" "$mem / $memq" "≤ 64 MB"
else
  row "Window fight (needs xvfb-run)" "not measured" "≤ 40 %, ≤ 64 MB"
fi

# Headless peak memory: a whole fight, and the menu alone.
SDL_AUDIODRIVER=dummy /usr/bin/time -f "%M" -o "$tmp/fight.txt" "$dir/skyclash" --headless --home "$tmp/h1" \
  --battle "$battle" --seconds 120 >/dev/null 2>&1 || true
SDL_AUDIODRIVER=dummy /usr/bin/time -f "%M" -o "$tmp/menu.txt" "$dir/skyclash" --headless --home "$tmp/h2" \
  --frames 300 >/dev/null 2>&1 || true
row "Peak memory, headless fight / menu only" \
  "$(awk '{printf "%.1f MB", $1 / 1024}' "$tmp/fight.txt") / $(awk '{printf "%.1f MB", $1 / 1024}' "$tmp/menu.txt")" \
  "≤ 20 MB / ≤ 16 MB"

# Growth over a long session: the whole game headless (menu, mode and fighter choice, fight, reward,
# back to the menu, again) driven by the whole-loop test's script without its last line, for 5
# minutes, 1 hour and 4 hours of game time (about 10 s of real time for the 4 hours), and the peak
# memory of each. Any loser's reward screen leaves by its main-menu button; interstitials are off so
# no advert covers the next screen.
grep -v '"quit"' tests/fixtures/screens/loop.jsonl |
  sed -e 's/"interstitial": "show"/"interstitial": "unavailable"/' \
    -e 's/{"on": "view:RewardView", "delay": 120, "click": "OnClaim"}/{"on": "battleEnd:true", "delay": 305, "click": "OnClaim"}\n{"on": "battleEnd:false", "delay": 305, "click": "OnMainMenu"}/' \
    >"$tmp/soak.jsonl"
soak=()
for s in 300 3600 14400; do
  /usr/bin/time -f "%M" -o "$tmp/soak-$s.txt" taskset -c "$core" "$dir/skyclash" --headless --home "$tmp/soak-home-$s" \
    --script "$tmp/soak.jsonl" --seconds $s >/dev/null 2>&1 || true
  soak+=("$(awk '{printf "%.1f MB", $1 / 1024}' "$tmp/soak-$s.txt")")
done
row "Memory over a headless soak (peak after 5 min / 1 h / 4 h of play)" "${soak[0]} / ${soak[1]} / ${soak[2]}" \
  "flat (± 1 MB after the first fight)"

# Generated portraits on disk.
portraits=$(du -cb "$dir"/generated/UI/MenuAvatar/*.png "$dir"/generated/UI/Intro/*.png | tail -1 | awk '{printf "%.2f MB", $1 / 1e6}')
row "Generated portraits on disk" "$portraits" "≤ 1.5 MB"

# A save's cost to the frame thread, against waiting for the disk as saves did before (an idle disk,
# and every fsync 20 ms slower).
taskset -c "$core" "$dir/bench_save" --benchmark_format=json >"$tmp/save.json" 2>/dev/null
save=$(python3 -c "import json; b={x['name'].split('/')[0]+'/'+x['name'].split('/')[1]: x['real_time'] for x in json.load(open('$tmp/save.json'))['benchmarks']}; print('%.0f µs (waiting for the disk %.0f µs); slow disk %.0f µs (waiting %.1f ms)' % (b['BM_SaveOnFrameThread/0'], b['BM_SaveWaitingForDisk/0'], b['BM_SaveOnFrameThread/20'], b['BM_SaveWaitingForDisk/20']/1000))")
row "A preference and save store save, frame thread (bench_save)" "$save" "no fsync on the frame thread"

if [ $want_build = 1 ]; then
  b="$tmp/release"
  cmake -S . -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKYCLASH_TESTS=OFF -DSKYCLASH_BENCH=OFF >/dev/null
  start=$(date +%s.%N)
  taskset -c "$cores2" cmake --build "$b" -j 2 --target skyclash >/dev/null
  end=$(date +%s.%N)
  row "Clean Release build of the game, 2 cores" "$(echo "$end - $start" | bc | xargs printf '%.0f s')" "≤ 150 s"
  echo "The 10 slowest compile units (ms):"
  awk 'NR > 1 {print $2 - $1, $4}' "$b/.ninja_log" | sort -rn | head -10
fi

if [ $want_test = 1 ]; then
  git clone -q "$root" "$tmp/clone"
  start=$(date +%s.%N)
  (cd "$tmp/clone" && taskset -c "$cores2" ./test.sh >"$tmp/test.log" 2>&1) || { tail -n 30 "$tmp/test.log"; exit 1; }
  end=$(date +%s.%N)
  row "./test.sh on a clean clone, 2 cores" "$(echo "($end - $start) / 60" | bc -l | xargs printf '%.1f min')" "≤ 10 min"
fi

echo
echo "| Figure | Measured | Target |"
echo "|---|---|---|"
printf '%s\n' "${rows[@]}"
