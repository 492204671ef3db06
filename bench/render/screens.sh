#!/bin/bash
# Screenshots of the menu's screens and of the first lesson (the scenarios in screens/), played
# on the virtual clock at 1280x720 without a display, for one or more builds; each build's
# pictures go to OUT/1, OUT/2, ... and each picture is said to be the same as the first build's
# or not (byte for byte: the same pixels make the same file).
#   bench/render/screens.sh OUT BINARY...
# The music's progress line follows the sound device's clock, so it may differ between runs.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 OUT BINARY..." >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
content=${DRIVETOWN_CONTENT:-$(cd "$here/../../content" && pwd)}
out=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((b = 1; b <= $#; ++b)); do
  mkdir -p "$out/$b"
  for script in "$here"/screens/*.scn; do
    cp "$script" "$work/"
    rm -rf "$work/data"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy DRIVETOWN_WINDOW=1280x720 \
      "${!b}" --content "$content" --data-dir "$work/data" --script "$work/$(basename "$script")" \
      >"$out/$b/$(basename "$script" .scn).log" 2>&1 ||
      { cat "$out/$b/$(basename "$script" .scn).log" >&2; exit 1; }
    mv "$work"/*.png "$out/$b/"
  done
done
for ((b = 2; b <= $#; ++b)); do
  for shot in "$out"/1/*.png; do
    name=$(basename "$shot")
    if cmp -s "$shot" "$out/$b/$name"; then same=same; else same=DIFFERENT; fi
    printf "%-32s %-28s %s\n" "${!b}" "$name" "$same"
  done
done
