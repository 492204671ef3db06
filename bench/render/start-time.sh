#!/bin/bash
# Seconds from starting the game to its first splash frame on screen, for one or more builds
# run in turns: the median over the runs with the range, and the peak memory of such a run.
#   bench/render/start-time.sh [-r ROUNDS] [-c] BINARY...
# Plays the content next to this script unless DRIVETOWN_CONTENT names another folder; the
# first run of a build may make and keep what later runs read back (the generated music in the
# sound cache), unless -c starts every run with an empty cache.
set -euo pipefail
rounds=7
cold=0
while getopts "r:c" opt; do
  case $opt in
    r) rounds=$OPTARG ;;
    c) cold=1 ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-r ROUNDS] [-c] BINARY..." >&2; exit 2; }
content=${DRIVETOWN_CONTENT:-$(cd "$(dirname "$0")/../../content" && pwd)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((round = 0; round < rounds; ++round)); do
  for ((b = 1; b <= $#; ++b)); do
    [ $cold = 0 ] || rm -rf "$work/data/cache"
    started=$(date +%s.%N)
    out=$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy DRIVETOWN_VSYNC=0 \
      "${!b}" --content "$content" --data-dir "$work/data" --frames 1 --fps 2>&1) ||
      { echo "$out" >&2; exit 1; }
    shown=$(sed -n 's/.*first frame shown at \([0-9.]*\) s.*/\1/p' <<<"$out")
    peak=$(sed -n 's/.*peak memory \([0-9.]*\) MiB.*/\1/p' <<<"$out")
    echo "$b $(awk -v a="$started" -v b="$shown" 'BEGIN {printf "%.3f", b - a}') $peak" \
      >>"$work/runs"
  done
done
summary() {  # the median and range of one column of numbers
  sort -n | awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
    printf "%6.3f (%.3f-%.3f)", m, v[1], v[NR]}'
}
printf "%-40s %-26s %s\n" build "first frame s (range)" "peak MiB (range)"
for ((b = 1; b <= $#; ++b)); do
  rows=$(awk -v b="$b" '$1 == b' "$work/runs")
  printf "%-40s %-26s %s\n" "${!b}" "$(awk '{print $2}' <<<"$rows" | summary)" \
    "$(awk '{print $3}' <<<"$rows" | summary)"
done
