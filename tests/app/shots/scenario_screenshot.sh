#!/bin/bash
# A scenario played in a window saves its screenshots at the size the window draws; the same
# line headless is a step that cannot be carried out and fails the run, naming the reason.
#   scenario_screenshot.sh PROGRAM WORK_DIR
set -euo pipefail
program=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cat >"$work/shot.scn" <<'SCRIPT'
load RenderDemo
frames 3
screenshot shots/demo.png
SCRIPT
mkdir -p "$work/shots"
SDL_VIDEODRIVER=offscreen DRIVETOWN_WINDOW=320x200 \
  "$program" --script "$work/shot.scn" --data-dir "$work/data" >"$work/window.out" 2>&1 ||
  { cat "$work/window.out"; exit 1; }
# The PNG header's width and height, big-endian, at bytes 16 to 23.
size=$(od -An -tu1 -j16 -N8 "$work/shots/demo.png" | tr -s ' ' | sed 's/^ //')
[ "$size" = "0 0 1 64 0 0 0 200" ] || { echo "the screenshot's size bytes are: $size"; exit 1; }
if "$program" --headless --script "$work/shot.scn" --data-dir "$work/data" >"$work/headless.out" 2>&1; then
  echo "a headless screenshot passed"; exit 1
fi
grep -q "a headless run draws no frames" "$work/headless.out" || { cat "$work/headless.out"; exit 1; }
