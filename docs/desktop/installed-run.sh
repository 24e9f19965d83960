#!/usr/bin/env bash
# Installs a release build into a fresh prefix and starts the installed game from there, in a
# fresh home: headless first, then in a window on a virtual display; prints what it finds.
# Usage: docs/desktop/installed-run.sh BUILD_DIR PREFIX OUTDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/release}
prefix=${2:-/tmp/skyclash-prefix}
out=${3:-/tmp/skyclash-installed}
rm -rf "$prefix" && mkdir -p "$out"
cmake --install "$build" --prefix "$prefix" >/dev/null
(cd "$prefix" && find . -type f -not -path './share/skyclash/*' | sort)
echo "data files: $(find "$prefix/share/skyclash" -type f | wc -l)"
fresh=$(mktemp -d)
cd /   # nowhere near the source tree
"$prefix/bin/skyclash" --version
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$fresh" "$prefix/bin/skyclash" --headless --frames 60 --dump "$out/dump.json"
echo "headless run read its data from: $(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['dataDir'])" "$out/dump.json")"
source "$here/xvfb.sh"
fresh=$(mktemp -d)
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u SDL_AUDIODRIVER HOME="$fresh" "$prefix/bin/skyclash" --frames 150 2>"$out/stderr.txt" &
game=$!
sleep 3
win=$(xdotool search --pid $game --name Skyclash | head -n 1)
echo "window icon: $(xprop -id "$win" -f _NET_WM_ICON 32c _NET_WM_ICON | cut -d, -f1-2)"
import -window root "$out/window.png"
wait $game
echo "window run exit status: $?"
echo "stderr of the window run:"; cat "$out/stderr.txt"
echo "files in the fresh home:"; (cd "$fresh" && find . | sort)
