#!/usr/bin/env bash
# README command 1: installs what is missing, builds the player and the bundled default game,
# and plays it. Any arguments are passed on (a stage file to play directly). Only what playing
# needs is built: the player and the game (with the tools that build it); the tests and
# benchmarks are left to the test command.
set -euo pipefail
# A console or a remote shell has no display: the player would say so and end (exit status 1);
# it is said here before anything is installed or built. A driver named in SDL_VIDEODRIVER
# (dummy: no window) is the user's own choice.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "play.sh: no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set; to run with no" \
    "window, set SDL_VIDEODRIVER=dummy (or play a stage headless with qvplay)" >&2
  exit 1
fi
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
dir=$("$root/scripts/build.sh" normal quorvex default_game)
game=$dir/game
if [ ! -d "$game" ]; then
  # No default game built yet: start in an empty folder and go as far as the start-up goes.
  game=$dir/empty-game
  mkdir -p "$game"
fi
cd "$game"
exec "$dir/quorvex" "$@"
