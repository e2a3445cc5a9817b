#!/usr/bin/env bash
# Screenshots of the default game, taken by its own input scripts: screenshots.sh [BUILD] [OUT]
# (defaults: build/ and build/screenshots/). The recorded play-through marks its moments with
# "# shot: NAME" comments (title, world map, the three stages, a message, the giant bat's fight,
# the end screens, the continue menu, pause, the challenge list); here they become "shot NAME"
# lines. A last short run loses every life of a new game for the game over. Under Xvfb when it
# is there (the program draws to a real X display), else headless; the pictures are the same
# frames either way.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$build/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A fresh copy of the built game, as a first start leaves it.
fresh_game() {
  rm -rf "$work/game"
  cp -r "$build/game" "$work/game"
  [ -d "$work/game/data" ] || cp -r "$work/game/default" "$work/game/data"
}

# play SCRIPT ANSWERS: runs the player in the fresh game with the script's keys.
play() {
  local runner=()
  export SDL_AUDIODRIVER=dummy QUORVEX_SOUNDFONT=/nonexistent.sf2
  if command -v xvfb-run >/dev/null; then
    export SDL_VIDEODRIVER=x11
    runner=(xvfb-run -a -s "-screen 0 800x600x24")
  else
    export SDL_VIDEODRIVER=dummy
  fi
  (cd "$work/game" &&
    QUORVEX_INPUT_SCRIPT="$1" QUORVEX_DIALOG_SCRIPT="$2" QUORVEX_FRAME_CLOCK=fast \
      QUORVEX_SHOT_DIR="$out" QUORVEX_TRACE_PIX=0 "${runner[@]}" "$build/quorvex")
}

# The play-through, its shot marks made into shots.
fresh_game
sed 's/^# shot: */shot /' "$root/game/tests/playthrough.qvin" >"$work/playthrough.qvin"
# The dialog script's transcript is written beside its answers: a copy keeps it out of the tree.
cp "$root/game/tests/playthrough.answers" "$work/playthrough.answers"
play "$work/playthrough.qvin" "$work/playthrough.answers"

# Game over: a new game on the first stage, every life lost in its first pit.
fresh_game
: >"$work/none.answers"
play "$root/game/tests/game_over.qvin" "$work/none.answers"

ls -1 "$out"/*.png
