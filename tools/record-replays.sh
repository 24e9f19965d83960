#!/usr/bin/env bash
# Records the fights of tests/fixtures/replays again with the Release desktop build, for when the
# fight changes on purpose (new rules, new data): the tests replay them in the sanitizer build.
#   tools/record-replays.sh [build folder, default build/rel]
set -euo pipefail
cd "$(dirname "$0")/.."
rel=${1:-build/rel}
[ -x "$rel/skyclash" ] || {
  cmake -S . -B "$rel" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKYCLASH_TESTS=OFF
  cmake --build "$rel" -j 6 --target skyclash
}
dir=tests/fixtures/replays
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
"$rel/skyclash" --headless --seed 5 --home "$home/a" --frames 1400 \
  --battle player=0,npc=3,map=1,mode=VERSUS,difficulty=HARD,p2=human \
  --script $dir/two-players.script.jsonl --record $dir/two-players-ko.rec
"$rel/skyclash" --headless --seed 9 --home "$home/b" --frames 1200 \
  --battle player=2,npc=5,map=4,mode=ARCADE,difficulty=HELL,boost=ki \
  --script $dir/versus-ai.script.jsonl --record $dir/arcade-ai.rec
echo "recorded: $(ls $dir/*.rec | tr '\n' ' ')"
