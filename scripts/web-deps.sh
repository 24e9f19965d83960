#!/usr/bin/env bash
# Installs what the browser build needs from Debian: the Emscripten toolchain (with the acorn
# parser it loads from Debian's node modules), the source-package tools, the site's tools (oggenc
# for the sounds, fonttools to cut the fonts, brotli for the compressed copies), and for the
# browser test Chromium with its WebDriver and Python's Selenium. Adds a deb-src entry so `apt-get source` can
# fetch the libraries' sources. As root it runs apt-get itself; otherwise it prints the command.
set -euo pipefail

PACKAGES=(emscripten node-acorn dpkg-dev python3 cmake ninja-build xz-utils vorbis-tools python3-fonttools
  python3-brotli)
if [ "${1:-}" = "--test" ]; then
  PACKAGES+=(chromium chromium-driver python3-selenium)
fi

src=/etc/apt/sources.list.d/skyclash-deb-src.sources
need_src=0
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  need_src=1
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && [ $need_src -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages or a deb-src entry. As root:" >&2
  [ $need_src -eq 1 ] && echo "  add a deb-src line for Debian 12 (bookworm) to /etc/apt/sources.list.d/" >&2
  [ ${#missing[@]} -gt 0 ] && echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi

if [ $need_src -eq 1 ]; then
  cat >"$src" <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  apt-get update
else
  lists=/var/lib/apt/lists
  if [ -z "$(find "$lists" -maxdepth 1 -name '*Sources*' -mmin -1440 2>/dev/null | head -n 1)" ]; then
    apt-get update
  fi
fi
[ ${#missing[@]} -gt 0 ] && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
exit 0
