#!/usr/bin/env bash
# The same seeded headless fight, taken apart for comparing two builds: frames 400 and 900 as
# pictures, frame 300 under the adverts consent dialog, and of a 2400-frame run the final state,
# the event stream and a recording (replay it with the other build: exit 0 means no drift).
#
#   bench/fight-frames.sh BUILD_DIR OUT_DIR
#   compare -metric AE OLD/fight-400.png NEW/fight-400.png /dev/null   # 0: the same pixels
#   cmp OLD/events.jsonl NEW/events.jsonl
#   NEW_BUILD/skyclash --headless --home "$(mktemp -d)" --replay OLD/fight.rec
set -euo pipefail
bin=$1/skyclash
out=$2
mkdir -p "$out"
battle=player=0,npc=3,map=1,mode=VERSUS,difficulty=HARD
run() { # answered|open, then the options of the run
  local h
  h=$(mktemp -d)
  [ "$1" = answered ] && echo '{"AdsConsent": 0}' >"$h/prefs.json"
  shift
  "$bin" --headless --home "$h" --battle $battle --seed 7 "$@" >/dev/null 2>&1 || true
  rm -rf "$h"
}
for f in 400 900; do run answered --frames $f --screenshot "$out/fight-$f.png"; done
run open --frames 300 --screenshot "$out/consent-300.png"
run answered --frames 2400 --dump "$out/dump.json" --events "$out/events.jsonl" --record "$out/fight.rec"
ls "$out"
