#!/usr/bin/env bash
# Runs the game's real window on a private virtual X server for a number of frames and expects a
# clean exit (status 0). In a sanitizer build this makes the leak check at exit cover a window run:
# SDL's X11 backend, the GL renderer and the sound device. Exits 77 (skipped) without Xvfb.
#   scripts/window-run-check.sh build/dev/skyclash [frames]
# Sanitizer builds need LSAN_OPTIONS=suppressions=scripts/lsan.supp, as for the tests.
set -u
game=$1
frames=${2:-60}
if ! command -v Xvfb >/dev/null; then
  echo "Xvfb not found: window run skipped"
  exit 77
fi
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/home"
echo '{"AdsConsent": 0}' >"$work/home/prefs.json" # no consent question in the way
# Xvfb picks a free display number itself and writes it to the descriptor given.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:"
  cat "$work/xvfb.log"
  exit 1
fi
display=:$(head -n1 "$work/display")
env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY="$display" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
  "$game" --home "$work/home" --frames "$frames"
rc=$?
echo "window run of $frames frames on $display: exit $rc"
exit $rc
