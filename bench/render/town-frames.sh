#!/bin/bash
# Frame times of the GamePlay town (level 1 at its start, 1280x720, vsync off) for one or more
# builds of the game, run in turns so a busy machine weighs on each alike, at the graphics
# presets of the settings panel (0 Low, 1 Mid, 2 High) stored as a player's choice. For each build and
# quality level: the median of the runs' median frame times with their range, the same for the
# 95th percentile, the processor time per frame of all threads (which a busy machine hardly
# changes, unlike the frame times) and the peak memory, beside the drawing driver's own floor
# (bench/render/driver_floor: one triangle in a window of the same size at the preset's samples
# per pixel, run in the same turns) and the game's share above it.
# With -d SECONDS the built-in driver drives the first lesson for that long instead, and only
# the memory is reported (the peak read just before the game is asked to stop).
# With -w DISPLAY the game plays in a window on that X display (Xvfb :11, say) instead, where
# the picture is copied to the screen as a player sees it.
#   bench/render/town-frames.sh [-r ROUNDS] [-q "0 1 2"] [-f FRAMES] [-d SECONDS] [-w DISPLAY] BINARY...
# Plays the content next to this script unless DRIVETOWN_CONTENT names another folder.
# Draws on Mesa's software renderer (without a display unless -w); LP_NUM_THREADS limits its
# threads.
# DRIVER_FLOOR names the floor's program, by default the one built beside the first BINARY.
set -euo pipefail
rounds=5
levels="1"
frames=300
drive=0
video=(env SDL_VIDEODRIVER=offscreen)
while getopts "r:q:f:d:w:" opt; do
  case $opt in
    r) rounds=$OPTARG ;;
    q) levels=$OPTARG ;;
    f) frames=$OPTARG ;;
    d) drive=$OPTARG ;;
    w) video=(env -u SDL_VIDEODRIVER DISPLAY="$OPTARG") ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || {
  echo "usage: $0 [-r ROUNDS] [-q LEVELS] [-f FRAMES] [-d SECONDS] [-w DISPLAY] BINARY..." >&2
  exit 2
}
content=${DRIVETOWN_CONTENT:-$(cd "$(dirname "$0")/../../content" && pwd)}
floor=${DRIVER_FLOOR:-$(dirname "$1")/../bench/render/driver_floor}
[ -x "$floor" ] || { echo "no driver floor program at $floor (set DRIVER_FLOOR)" >&2; exit 2; }
# Samples per pixel of each preset, as the settings panel sets them (Low, Mid, High).
preset_samples=(0 2 4)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((round = 0; round < rounds; ++round)); do
  for q in $levels; do
    for ((b = 1; b <= $#; ++b)); do
      data="$work/data-$q"
      if [ ! -e "$data/prefs.sqlite" ]; then
        "${!b}" --headless --content "$content" --data-dir "$data" --frames 1 >/dev/null 2>&1
        sqlite3 "$data/prefs.sqlite" \
          "INSERT OR REPLACE INTO ints VALUES ('FirstTime', 1), ('GraphicsPreset', $q)"
      fi
      if [ "$drive" = 0 ]; then
        out=$("${video[@]}" SDL_AUDIODRIVER=dummy DRIVETOWN_VSYNC=0 \
          DRIVETOWN_WINDOW=1280x720 \
          "${!b}" --content "$content" --data-dir "$data" --level 1 --frames "$frames" --fps 2>&1) ||
          { echo "$out" >&2; exit 1; }
        median=$(sed -n 's/.*median \([0-9.]*\) ms, 95th percentile \([0-9.]*\) ms.*/\1 \2/p' <<<"$out")
        peak=$(sed -n 's/.*peak memory \([0-9.]*\) MiB.*/\1/p' <<<"$out")
        cpu=$(sed -n 's/.*processor time per frame, all threads: \([0-9.]*\) ms.*/\1/p' <<<"$out")
      else
        "${video[@]}" SDL_AUDIODRIVER=dummy DRIVETOWN_WINDOW=1280x720 \
          "${!b}" --content "$content" --data-dir "$data" --autoplay 1 >"$work/out" 2>&1 &
        pid=$!
        sleep "$drive"
        peak=$(awk '/^VmHWM:/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status" 2>/dev/null || true)
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" || true
        [ -n "$peak" ] || { cat "$work/out" >&2; echo "the game ended early" >&2; exit 1; }
        median="0 0"
        cpu=0
      fi
      echo "$b $q $median $peak ${cpu:-0}" >>"$work/runs"
    done
    out=$("${video[@]}" "$floor" "$frames" "${preset_samples[$q]}")
    echo "$q $(sed -n 's/.*peak memory \([0-9.]*\) MiB.*/\1/p' <<<"$out")" >>"$work/floors"
  done
done
summary() {  # the median and range of one column of numbers
  sort -n | awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
    printf "%7.2f (%.2f-%.2f)", m, v[1], v[NR]}'
}
median_of() { summary | awk '{print $1}'; }
if [ "$drive" = 0 ]; then
  printf "%-32s %-7s %-24s %-24s %-24s %-24s %-24s %s\n" build quality "median ms (range)" \
    "p95 ms (range)" "CPU ms/frame (range)" "peak MiB (range)" "driver floor MiB" "game's MiB"
else
  printf "%-32s %-7s %-24s %-24s %s\n" build quality "peak MiB driving (range)" \
    "driver floor MiB" "game's MiB"
fi
for q in $levels; do
  floors=$(awk -v q="$q" '$1 == q {print $2}' "$work/floors")
  for ((b = 1; b <= $#; ++b)); do
    rows=$(awk -v b="$b" -v q="$q" '$1 == b && $2 == q' "$work/runs")
    peaks=$(awk '{print $5}' <<<"$rows")
    share=$(awk -v p="$(median_of <<<"$peaks")" -v f="$(median_of <<<"$floors")" \
      'BEGIN {printf "%7.1f", p - f}')
    if [ "$drive" = 0 ]; then
      printf "%-32s %-7s %-24s %-24s %-24s %-24s %-24s %s\n" "${!b}" "$q" \
        "$(awk '{print $3}' <<<"$rows" | summary)" "$(awk '{print $4}' <<<"$rows" | summary)" \
        "$(awk '{print $6}' <<<"$rows" | summary)" "$(summary <<<"$peaks")" \
        "$(summary <<<"$floors")" "$share"
    else
      printf "%-32s %-7s %-24s %-24s %s\n" "${!b}" "$q" "$(summary <<<"$peaks")" \
        "$(summary <<<"$floors")" "$share"
    fi
  done
done
