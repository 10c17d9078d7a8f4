#!/usr/bin/env bash
# Steps through 30 camera-size pictures (6000 x 4000) in the viewer at one
# step a second, offscreen, and decodes one of them at full size with
# Debian's djpeg, in the same run. Bar: each step shown (and painted) within
# 0.1 x djpeg's time for one picture.
#   bench/viewer_vs_djpeg.sh [build-folder] [count]
set -euo pipefail
build=${1:-build}
count=${2:-30}
bench="$build/bench/bench_viewer"
[ -x "$bench" ] || { echo "build with -DKELNO_BENCH=ON first (make bench)"; exit 1; }
command -v djpeg >/dev/null || { echo "djpeg missing (libjpeg-turbo-progs)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$bench" --make "$work/in" "$count"
cat "$work"/in/*.jpg > /dev/null

# djpeg: the median of five full-size decodes of the first picture.
first=$(ls "$work"/in/*.jpg | head -1)
djpeg_ms=$(for i in 1 2 3 4 5; do
  start=$(date +%s%N)
  djpeg -bmp "$first" > /dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
done | sort -n | sed -n 3p)

line=$(QT_QPA_PLATFORM=offscreen "$bench" --run "$work/in" "$work/scratch")
echo "$line"
shown=$(sed -E 's/.*shown median [0-9]+ ms max ([0-9]+) ms.*/\1/' <<< "$line")
painted=$(sed -E 's/.*painted median [0-9]+ ms max ([0-9]+) ms.*/\1/' <<< "$line")
awk -v s="$shown" -v p="$painted" -v d="$djpeg_ms" 'BEGIN {
  printf "djpeg full size %d ms; slowest step shown %d ms (%.3f x djpeg), painted %d ms (%.3f x djpeg); bar 0.1\n",
    d, s, s / d, p, p / d }'
