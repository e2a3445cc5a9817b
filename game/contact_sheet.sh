#!/usr/bin/env bash
# Looks at the default game's bitmaps: lays every bitmap of the built game folder, as the
# player's drawing layer loads it, on one contact sheet, shows it on a virtual X display and
# takes a screenshot of that display.
#   game/contact_sheet.sh [BUILD-DIR] [OUT.png]      (defaults: build, contact_sheet.png)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=$(realpath -m "${2:-contact_sheet.png}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/qvgame" contact "$build/game" "$work/sheet.bmp"
size=$(identify -format '%wx%h' "$work/sheet.bmp")
xvfb-run -a -s "-screen 0 ${size}x24" bash -c "
  display -geometry +0+0 -borderwidth 0 '$work/sheet.bmp' & viewer=\$!
  sleep 3
  import -window root '$out'
  kill \$viewer"
echo "$out"
