#!/usr/bin/env bash
# Installs the Debian packages the build needs. As root it runs apt-get itself (refreshing the
# package lists first when they are missing or older than a day); otherwise it prints the exact
# command to run and fails.
set -euo pipefail

# What playing needs (./run.sh): the compiler, the build tools and the game's libraries.
PACKAGES=(
  cmake ninja-build g++ pkg-config python3
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev
  nlohmann-json3-dev libcurl4-openssl-dev libbox2d-dev libfmt-dev libfontconfig-dev
  fonts-dejavu-core libhiredis-dev
  # Narration: speech-dispatcher's service and client library, opened when the game first speaks.
  speech-dispatcher libspeechd2
)
if [ "${1:-}" = "--test" ]; then
  # The test run adds the test and benchmark libraries, clang's libFuzzer runtime, the lld linker
  # (faster links of the many sanitised programs), a virtual X server for the sanitised window run,
  # and for the online tests Redis (the lobby's store), nftables (packet loss) and vde2 (delay).
  PACKAGES+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev lld xvfb
    redis-server nftables vde2)
  # The Debian package's checks: lintian, and the desktop entry's and AppStream file's validators.
  PACKAGES+=(lintian desktop-file-utils appstream)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

lists=/var/lib/apt/lists
if [ -z "$(find "$lists" -maxdepth 1 -name '*Packages*' -mmin -1440 2>/dev/null | head -n 1)" ]; then
  apt-get update
fi
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
