#!/usr/bin/env bash
# Plays the game in a real window on a virtual display with keyboard events only (no mouse):
# menu -> mode -> fighter -> stage -> boosters -> fight -> pause -> back to the menus.
# Usage: docs/desktop/xvfb-keys.sh BINARY OUTDIR   (needs Xvfb, xdotool, ImageMagick's import)
set -euo pipefail
bin=${1:-build/dev/skyclash}
out=${2:-/tmp/skyclash-xvfb}
mkdir -p "$out"
home=$(mktemp -d)
# A display nobody else uses on this machine.
source "$(dirname "$0")/xvfb.sh"
SDL_AUDIODRIVER=dummy "$bin" --home "$home" --events "$out/events.jsonl" --seconds 60 2>"$out/stderr.txt" &
game=$!
win=""
for _ in $(seq 1 100); do
  win=$(xdotool search --pid $game --name Skyclash 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  sleep 0.2
done
[ -n "$win" ] || { echo "no window"; exit 1; }
xdotool windowfocus --sync "$win" 2>/dev/null || true
key() { xdotool key "$1"; sleep "${2:-0.8}"; }
shot() { import -window root "$out/$1.png"; }
sleep 4
shot 01-menu
key Return 1.5            # the advert-consent panel: ACCEPT (its primary button)
key Return 2              # START
shot 02-mode
key Return 2              # GO! (versus)
shot 03-fighter
key Return 1.2            # your fighter: the current one
key Left 0.6              # from FIGHT! to the stage button
key Return 0.8            # next stage
shot 04-stage
key Right 0.6
key Return 2              # the opponent: boosters
shot 05-boosters
key Return 8              # FIGHT!
key j 0.3; key j 0.3; key k 0.3; key d 0.3
shot 06-fight
key Escape 1.5            # pause
shot 07-pause
key Down 0.5; key Down 0.5
key Return 6              # EXIT: back to the menus
shot 08-back
kill $game 2>/dev/null || true
wait $game 2>/dev/null || true
grep -o '"view":"[A-Za-z]*"\|"dialog":"[A-Za-z]*"' "$out/events.jsonl" | uniq
