#!/usr/bin/env bash
# Opens a folder of 1,000 photographs (noise and detail, 1600 x 1200 by
# default; 20 different ones under 1,000 names) in the explorer window and in
# the thumbnail grid alone, both offscreen with a warm cache, in one run.
# Bar: the window's first screen painted within 1.3 x the grid's, each
# opening the folder once it is up (the window's start-up is printed too);
# each figure the median of five opens.
#   bench/explorer_vs_thumbview.sh [build-folder] [count] [size]
set -euo pipefail
build=${1:-build}
count=${2:-1000}
size=${3:-1600x1200}
explorer="$build/bench/bench_explorer"
grid="$build/bench/bench_thumbview"
[ -x "$explorer" ] && [ -x "$grid" ] || { echo "build with -DKELNO_BENCH=ON first (make bench)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v convert >/dev/null || { echo "convert missing (imagemagick)"; exit 1; }
mkdir -p "$work/in" "$work/base"
seq 0 19 | xargs -P "$(nproc)" -I{} convert -seed {} -size "$size" plasma:fractal -blur 0x1 \
  -attenuate 0.4 +noise Gaussian -quality 88 "$work/base/b{}.jpg"
for i in $(seq 0 $((count - 1))); do
  cp "$work/base/b$((i % 20)).jpg" "$(printf '%s/in/p%04d.jpg' "$work" "$i")"
done
cat "$work"/in/*.jpg > /dev/null

# Each figure is the median of five opens, the two programs taking turns,
# so that a moment of load on the machine falls on neither alone.
runs=5
grid_ms=() window_ms=()
for i in $(seq 1 $runs); do
  if [ "$i" = 1 ]; then
    grid_line=$(QT_QPA_PLATFORM=offscreen "$grid" --run "$work/in" "$work/cache")
    explorer_line=$(QT_QPA_PLATFORM=offscreen "$explorer" "$work/in" "$work/scratch")
    echo "$grid_line"
    echo "$explorer_line"
  else
    grid_line=$(QT_QPA_PLATFORM=offscreen "$grid" --warm "$work/in" "$work/cache")
    explorer_line=$(QT_QPA_PLATFORM=offscreen "$explorer" "$work/in" "$work/scratch" --warm)
  fi
  grid_ms+=("$(sed -E 's/.*warm first screen (-?[0-9]+) ms.*/\1/' <<< "$grid_line")")
  window_ms+=("$(sed -E 's/.*opened in the window, warm: first screen (-?[0-9]+) ms.*/\1/' <<< "$explorer_line")")
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
g=$(median "${grid_ms[@]}")
w=$(median "${window_ms[@]}")
echo "grid alone: ${grid_ms[*]} ms; window: ${window_ms[*]} ms"
awk -v g="$g" -v w="$w" 'BEGIN {
  printf "a folder opened, warm, first screen (median of five): window %d ms, grid alone %d ms, ratio %.2f (bar 1.3)\n", w, g, (g > 0 ? w / g : 0) }'
