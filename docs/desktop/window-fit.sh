#!/usr/bin/env bash
# The first window on a 1280x720 screen: a window game on a private virtual X server, a screenshot
# of the whole screen, and the window's geometry.
#   docs/desktop/window-fit.sh GAME OUTDIR
# GAME is a skyclash binary (an installed one finds its own data). Writes OUTDIR/window-1280x720.png
# (the menu: the window and the screen around it).
# Key names by layout cannot be shown this way: on Xvfb SDL does not recognise the keyboard's
# key codes and derives every key's place from the layout itself, so each key keeps its US name
# whatever layout is set. The help page under a French layout is drawn by the screens' tests
# instead (ScreenshotTest, with SKYCLASH_SCREENSHOT_DIR set).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=$1
out=$2
mkdir -p "$out"
source "$here/xvfb.sh"
shoot() { # NAME SECONDS ARGS...: starts the game, waits, takes the screen, waits for the end
  local name=$1 wait=$2
  shift 2
  local home
  home=$(mktemp -d)
  echo '{"AdsConsent": 0}' >"$home/prefs.json"
  env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$game" --home "$home" "$@" &
  local pid=$!
  sleep "$wait"
  local win
  win=$(xdotool search --pid $pid --name Skyclash | head -n 1 || true)
  [ -n "$win" ] && echo "$name: window $(xdotool getwindowgeometry "$win" | tr '\n' ' ')"
  import -window root "$out/$name.png"
  wait $pid || true
  rm -rf "$home"
}
shoot window-1280x720 4 --frames 200
