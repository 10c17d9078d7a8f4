#!/usr/bin/env bash
# Makes 24 test pictures of 6000 x 4000 and compares our gallery build with
# Debian's vipsthumbnail, all on one worker per core (at most 8):
#  1. the hot path alone, thumbnails 160 and images 1024, against vipsthumbnail;
#  2. the gallery's own build steps with a new gallery's settings (thumbnails
#     100, images 500) without effects, against vipsthumbnail making the same
#     sizes, and again with a style's effect chains.
#   bench/compare_vipsthumbnail.sh [build-folder]
set -euo pipefail
build=${1:-build}
bench="$build/bench/bench_imaging"
[ -x "$bench" ] || { echo "build with -DKELNO_BENCH=ON first (make bench)"; exit 1; }
command -v vipsthumbnail >/dev/null || { echo "vipsthumbnail missing (libvips-tools)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
workers=$(nproc)
[ "$workers" -gt 8 ] && workers=8
"$bench" --make "$work/in" 24

# Seconds vipsthumbnail takes for the given sizes; peak memory per process in $work/vips.mem.
vips_time() {
  rm -rf "$work/vips" "$work/vips.mem"
  mkdir -p "$work/vips"
  local start end
  start=$(date +%s.%N)
  for size in "$@"; do
    ls "$work"/in/*.jpg | xargs -P "$workers" -n $(( (24 + workers - 1) / workers )) \
      /usr/bin/time -a -f "%M" -o "$work/vips.mem" \
      vipsthumbnail --size "$size" -o "$work/vips/%s_$size.jpg[Q=85]"
  done
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

ours_line=$(/usr/bin/time -f "%e %M" -o "$work/ours.time" "$bench" --run "$work/in" "$work/ours" "$workers")
read -r ours ours_kb < "$work/ours.time"
vips=$(vips_time 160 1024)
vips_kb=$(sort -n "$work/vips.mem" | tail -1)
echo "$ours_line"
printf "hot path: ours %.2f s (peak %d MB), vipsthumbnail %.2f s (peak per process %d MB), ratio ours/vips %s\n" \
  "$ours" $((ours_kb / 1024)) "$vips" $((vips_kb / 1024)) "$(ratio "$ours" "$vips")"

plain_line=$(/usr/bin/time -f "%e %M" -o "$work/plain.time" "$bench" --gallery "$work/in" "$work/plain" "$workers")
read -r plain plain_kb < "$work/plain.time"
effects_line=$(/usr/bin/time -f "%e %M" -o "$work/fx.time" "$bench" --gallery "$work/in" "$work/fx" "$workers" effects)
read -r fx fx_kb < "$work/fx.time"
vips=$(vips_time 100 500)
echo "$plain_line"
echo "$effects_line"
printf "gallery: ours %.2f s (peak %d MB), vipsthumbnail %.2f s, ratio ours/vips %s (bar 1.0); " \
  "$plain" $((plain_kb / 1024)) "$vips" "$(ratio "$plain" "$vips")"
printf "with effects %.2f s (peak %d MB), ratio to ours without %s (bar 1.3)\n" \
  "$fx" $((fx_kb / 1024)) "$(ratio "$fx" "$plain")"
