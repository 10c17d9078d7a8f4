#!/usr/bin/env bash
# Makes 24 test pictures of 6000 x 4000, then builds thumbnails (160) and
# images (1024) from them with bench_imaging and with Debian's vipsthumbnail,
# both on one worker per core, and prints both times and their ratio.
#   bench/compare_vipsthumbnail.sh [build-folder]
set -euo pipefail
build=${1:-build}
bench="$build/bench/bench_imaging"
[ -x "$bench" ] || { echo "build with -DKELNO_BENCH=ON first (make bench)"; exit 1; }
command -v vipsthumbnail >/dev/null || { echo "vipsthumbnail missing (libvips-tools)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
workers=$(nproc)
"$bench" --make "$work/in" 24

ours_line=$(/usr/bin/time -f "%e %M" -o "$work/ours.time" "$bench" --run "$work/in" "$work/ours" "$workers")
read -r ours ours_kb < "$work/ours.time"

mkdir -p "$work/vips"
start=$(date +%s.%N)
for size in 160 1024; do
  ls "$work"/in/*.jpg | xargs -P "$workers" -n $(( (24 + workers - 1) / workers )) \
    /usr/bin/time -a -f "%M" -o "$work/vips.mem" \
    vipsthumbnail --size "$size" -o "$work/vips/%s_$size.jpg[Q=85]"
done
end=$(date +%s.%N)
vips=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
vips_kb=$(sort -n "$work/vips.mem" | tail -1)

echo "$ours_line"
printf "ours %.2f s (peak %d MB), vipsthumbnail %.2f s (peak per process %d MB), ratio ours/vips %.2f\n" \
  "$ours" $((ours_kb / 1024)) "$vips" $((vips_kb / 1024)) "$(awk -v a="$ours" -v b="$vips" 'BEGIN { print a / b }')"
