#!/bin/bash
# Seconds from starting the game to its first splash frame on screen, for one or more builds
# run in turns: the median over the runs with the range, and the peak memory of such a run.
# With -s SCENE: to the first frame of that scene instead (-s MainMenu: the menu, which the
# splash opens after its delay); the game is stopped there. With -t: the timeline of the start
# besides, each step the game tells with --profile-start (window open, scenes read, built and
# started, first frames drawn and shown) as seconds from starting the game, median and range.
# With -d DISPLAY: in a window on that X display instead of the offscreen driver.
#   bench/render/start-time.sh [-r ROUNDS] [-c] [-t] [-s SCENE] [-d DISPLAY] BINARY...
# Plays the content next to this script unless DRIVETOWN_CONTENT names another folder; the
# first run of a build may make and keep what later runs read back (the generated music in the
# sound cache), unless -c starts every run with an empty cache.
set -euo pipefail
rounds=7
cold=0
timeline=
scene=
video=offscreen
while getopts "r:cts:d:" opt; do
  case $opt in
    r) rounds=$OPTARG ;;
    c) cold=1 ;;
    t) timeline=--profile-start ;;
    s) scene=$OPTARG ;;
    d) video=x11; export DISPLAY=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-r ROUNDS] [-c] [-t] [-s SCENE] [-d DISPLAY] BINARY..." >&2; exit 2; }
content=${DRIVETOWN_CONTENT:-$(cd "$(dirname "$0")/../../content" && pwd)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((round = 0; round < rounds; ++round)); do
  for ((b = 1; b <= $#; ++b)); do
    [ $cold = 0 ] || rm -rf "$work/data/cache"
    started=$(date +%s.%N)
    if [ -z "$scene" ]; then
      out=$(SDL_VIDEODRIVER=$video SDL_AUDIODRIVER=dummy DRIVETOWN_VSYNC=0 \
        "${!b}" --content "$content" --data-dir "$work/data" --frames 1 --fps $timeline 2>&1) ||
        { echo "$out" >&2; exit 1; }
      shown=$(sed -n 's/.*first frame shown at \([0-9.]*\) s.*/\1/p' <<<"$out")
    else
      # The game says when each scene is first on screen; once the one asked for is, it is
      # asked to close (as its window's close button would) and its statistics read.
      SDL_VIDEODRIVER=$video SDL_AUDIODRIVER=dummy DRIVETOWN_VSYNC=0 \
        "${!b}" --content "$content" --data-dir "$work/data" --fps $timeline >"$work/out" 2>&1 &
      pid=$!
      for ((wait = 0; wait < 600; ++wait)); do
        grep -q "scene \"$scene\" first shown" "$work/out" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
      done
      kill -TERM "$pid" 2>/dev/null || true
      wait "$pid" || true
      out=$(cat "$work/out")
      shown=$(sed -n "s/.*scene \"$scene\" first shown at \([0-9.]*\) s.*/\1/p" <<<"$out")
      [ -n "$shown" ] || { echo "$out" >&2; echo "no frame of the scene $scene" >&2; exit 1; }
    fi
    peak=$(sed -n 's/.*peak memory \([0-9.]*\) MiB.*/\1/p' <<<"$out")
    echo "$b $(awk -v a="$started" -v b="$shown" 'BEGIN {printf "%.3f", b - a}') $peak" \
      >>"$work/runs"
    # Each step once, where it first happened: "build step-number seconds step".
    sed -n 's/^drivetown: start: \([0-9.]*\) s on the wall clock, [^:]*: \(.*\)$/\1 \2/p' <<<"$out" |
      awk -v a="$started" -v b="$b" '!seen[substr($0, index($0, " ") + 1)]++ {
        printf "%s %d %.4f %s\n", b, NR, $1 - a, substr($0, index($0, " ") + 1)}' >>"$work/steps"
  done
done
summary() {  # the median and range of one column of numbers
  sort -n | awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
    printf "%6.3f (%.3f-%.3f)", m, v[1], v[NR]}'
}
printf "%-40s %-26s %s\n" build "first ${scene:-splash} frame s (range)" "peak MiB (range)"
for ((b = 1; b <= $#; ++b)); do
  rows=$(awk -v b="$b" '$1 == b' "$work/runs")
  printf "%-40s %-26s %s\n" "${!b}" "$(awk '{print $2}' <<<"$rows" | summary)" \
    "$(awk '{print $3}' <<<"$rows" | summary)"
done
[ -n "$timeline" ] || exit 0
for ((b = 1; b <= $#; ++b)); do
  echo
  printf "%-56s %s\n" "steps of ${!b}" "s from starting it (range)"
  # The steps in the order of the first run, each with its times over all runs.
  awk -v b="$b" '$1 == b {step = substr($0, index($0, $4)); if (!(step in order)) {
      order[step] = $2; print $2 "\t" step}}' "$work/steps" | sort -n -s -k1,1 | cut -f2- |
    while IFS= read -r step; do
      printf "%-56s %s\n" "$step" "$(awk -v b="$b" -v step="$step" \
        '$1 == b && substr($0, index($0, $4)) == step {print $3}' "$work/steps" | summary)"
    done
done
