#!/usr/bin/env bash
# Installs every system package the player, its tests and its tools need (Debian, as root).
# Packages already present are skipped, so a second run does nothing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build ccache
  libsdl2-dev libfreetype-dev fonts-ipafont-gothic
  libfluidsynth-dev fluid-soundfont-gm
  libvorbis-dev libogg-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  clang lld libclang-rt-14-dev clang-format-14
  xvfb x11-apps imagemagick
  # The close tests under a real X display: xwininfo lists the windows, and the core fonts let
  # a box of the window system's own show there as it would on a desktop; Xlib's headers for
  # the tests' own client, which focuses, closes, destroys and kills the player's windows.
  x11-utils xfonts-base libx11-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
