#!/usr/bin/env bash
# Opens a folder of 1,000 pictures of 4000 x 3000 in the thumbnail grid on
# the offscreen platform, cold (empty cache) and warm, and decodes the same
# files at 1/8 scale with Debian's djpeg on all cores, side by side.
# Bars: warm, the first screen painted within 100 ms; cold, all thumbnails
# within 1.2 x djpeg's time.
#   bench/thumbview_vs_djpeg.sh [build-folder] [count]
set -euo pipefail
build=${1:-build}
count=${2:-1000}
bench="$build/bench/bench_thumbview"
[ -x "$bench" ] || { echo "build with -DKELNO_BENCH=ON first (make bench)"; exit 1; }
command -v djpeg >/dev/null || { echo "djpeg missing (libjpeg-turbo-progs)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --make "$work/in" "$count"
# Both read the files from the page cache.
cat "$work"/in/*.jpg > /dev/null

start=$(date +%s.%N)
ls "$work"/in/*.jpg | xargs -P "$(nproc)" -n 16 sh -c 'for f; do djpeg -scale 1/8 "$f" > /dev/null; done' sh
end=$(date +%s.%N)
djpeg_ms=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%d", (b - a) * 1000 }')

line=$(QT_QPA_PLATFORM=offscreen "$bench" --run "$work/in" "$work/cache")
echo "$line"
cold_ms=$(sed -E 's/.*cold all ([0-9]+) ms.*/\1/' <<< "$line")
warm_ms=$(sed -E 's/.*warm first screen (-?[0-9]+) ms.*/\1/' <<< "$line")
awk -v c="$cold_ms" -v d="$djpeg_ms" -v w="$warm_ms" 'BEGIN {
  printf "cold: %d ms, djpeg -scale 1/8 on all cores %d ms, ratio %.2f (bar 1.2); warm first screen %d ms (bar 100)\n",
    c, d, c / d, w }'
