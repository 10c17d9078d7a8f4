#!/usr/bin/env bash
# Opens a folder of 1,000 pictures of 4000 x 3000 in the explorer window and
# in the thumbnail grid alone, both offscreen with a warm cache, in one run.
# Bar: the window's first screen painted within 1.3 x the grid's.
#   bench/explorer_vs_thumbview.sh [build-folder] [count]
set -euo pipefail
build=${1:-build}
count=${2:-1000}
explorer="$build/bench/bench_explorer"
grid="$build/bench/bench_thumbview"
[ -x "$explorer" ] && [ -x "$grid" ] || { echo "build with -DKELNO_BENCH=ON first (make bench)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$grid" --make "$work/in" "$count"
cat "$work"/in/*.jpg > /dev/null

grid_line=$(QT_QPA_PLATFORM=offscreen "$grid" --run "$work/in" "$work/cache")
explorer_line=$(QT_QPA_PLATFORM=offscreen "$explorer" "$work/in" "$work/scratch")
echo "$grid_line"
echo "$explorer_line"
grid_ms=$(sed -E 's/.*warm first screen (-?[0-9]+) ms.*/\1/' <<< "$grid_line")
window_ms=$(sed -E 's/.*warm first screen (-?[0-9]+) ms.*/\1/' <<< "$explorer_line")
awk -v g="$grid_ms" -v w="$window_ms" 'BEGIN {
  printf "warm first screen: window %d ms, grid alone %d ms, ratio %.2f (bar 1.3)\n", w, g, (g > 0 ? w / g : 0) }'
