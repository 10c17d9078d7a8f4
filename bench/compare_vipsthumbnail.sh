#!/usr/bin/env bash
# Makes test pictures of 6000 x 4000 with photographic detail and noise (100
# by default) and compares our gallery build with Debian's vipsthumbnail, all
# on one worker per core (at most 8):
#  1. the whole unattended run, `Kelno -n -a` with a new gallery's settings
#     (thumbnails 100, images 500, every page), against vipsthumbnail making
#     the same two sizes; bars: ratio at most 0.8, peak memory at most 1 GB;
#  2. the gallery's own build steps alone with the same settings;
#  3. the hot path alone, thumbnails 160 and images 1024;
#  4. the build steps with a style's effect chains against those without.
# 1 and 2 run alternated with vipsthumbnail, three rounds; each prints the
# median. The machine's load is printed before and after.
#   bench/compare_vipsthumbnail.sh [build-folder] [pictures]
set -euo pipefail
build=${1:-build}
count=${2:-100}
bench="$build/bench/bench_imaging"
kelno_bin="$build/app/Kelno"
[ -x "$bench" ] || { echo "build with -DKELNO_BENCH=ON first (make bench)"; exit 1; }
command -v vipsthumbnail >/dev/null || { echo "vipsthumbnail missing (libvips-tools)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
workers=$(nproc)
[ "$workers" -gt 8 ] && workers=8
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$bench" --make "$work/in" "$count"

# Seconds vipsthumbnail takes for the given sizes; peak memory per process in $work/vips.mem.
vips_time() {
  rm -rf "$work/vips" "$work/vips.mem"
  mkdir -p "$work/vips"
  local start end
  start=$(date +%s.%N)
  for size in "$@"; do
    ls "$work"/in/*.jpg | xargs -P "$workers" -n $(( (count + workers - 1) / workers )) \
      /usr/bin/time -a -f "%M" -o "$work/vips.mem" \
      vipsthumbnail --size "$size" -o "$work/vips/%s_$size.jpg[Q=85]"
  done
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
mb() { echo $(( $1 / 1024 )); }

# Runs a command under /usr/bin/time; "<seconds> <peak kB>" in the named file.
timed() {
  local out=$1
  shift
  /usr/bin/time -f "%e %M" -o "$out" "$@"
}

# The unattended run in a home of its own, on the offscreen platform. Its
# seconds and peak kB, or nothing when this build cannot make a gallery yet.
kelno_run() {
  local home="$work/home" target="$work/kelno"
  rm -rf "$home" "$target"
  mkdir -p "$home" "$target"
  printf '[Version]\r\nKelnoVersionMajor=8\r\n' > "$home/gallery.kln"
  if ! HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
      XDG_CACHE_HOME="$home/.cache" QT_QPA_PLATFORM=offscreen \
      timed "$work/kelno.time" "$kelno_bin" -n -a -source "$work/in" -target "$target" "$home/gallery.kln" \
      >/dev/null 2>&1 || [ -z "$(find "$target" -name '*.html' -print -quit)" ]; then
    return
  fi
  cat "$work/kelno.time"
}

kelno_s=() kelno_kb=() steps_s=() steps_kb=() vips_s=()
for round in 1 2 3; do
  # Alternated: vipsthumbnail first in odd rounds, last in even ones.
  if [ $((round % 2)) -eq 1 ]; then vips_s+=("$(vips_time 100 500)"); fi
  if [ -x "$kelno_bin" ]; then
    s= kb=
    read -r s kb <<< "$(kelno_run)" || true
    if [ -n "${s:-}" ]; then
      kelno_s+=("$s")
      kelno_kb+=("$kb")
    fi
  fi
  steps_line=$(timed "$work/steps.time" "$bench" --gallery "$work/in" "$work/steps" "$workers")
  read -r s kb < "$work/steps.time"
  steps_s+=("$s")
  steps_kb+=("$kb")
  if [ $((round % 2)) -eq 0 ]; then vips_s+=("$(vips_time 100 500)"); fi
done
vips_kb=$(sort -n "$work/vips.mem" | tail -1)
vips=$(median "${vips_s[@]}")
echo "vipsthumbnail sizes 100 and 500: ${vips_s[*]} s, median $vips s (peak per process $(mb "$vips_kb") MB)"
if [ ${#kelno_s[@]} -gt 0 ]; then
  kelno=$(median "${kelno_s[@]}")
  kelno_peak=$(printf '%s\n' "${kelno_kb[@]}" | sort -n | tail -1)
  echo "Kelno -n -a: ${kelno_s[*]} s, median $kelno s, peak $(mb "$kelno_peak") MB;" \
    "ratio ours/vips $(ratio "$kelno" "$vips") (bar 0.8), peak memory bar 1024 MB"
else
  echo "Kelno -n -a: not measured, this build does not make a gallery from the command line yet"
fi
steps=$(median "${steps_s[@]}")
echo "$steps_line"
echo "build steps: ${steps_s[*]} s, median $steps s, peak $(mb "$(printf '%s\n' "${steps_kb[@]}" | sort -n | tail -1)") MB;" \
  "ratio ours/vips $(ratio "$steps" "$vips")"

hot_line=$(timed "$work/hot.time" "$bench" --run "$work/in" "$work/hot" "$workers")
read -r hot hot_kb < "$work/hot.time"
vips=$(vips_time 160 1024)
echo "$hot_line"
printf "hot path: ours %.2f s (peak %d MB), vipsthumbnail %.2f s, ratio ours/vips %s\n" \
  "$hot" "$(mb "$hot_kb")" "$vips" "$(ratio "$hot" "$vips")"

effects_line=$(timed "$work/fx.time" "$bench" --gallery "$work/in" "$work/fx" "$workers" effects)
read -r fx fx_kb < "$work/fx.time"
echo "$effects_line"
printf "with effects %.2f s (peak %d MB), ratio to the build steps without %s (bar 1.3)\n" \
  "$fx" "$(mb "$fx_kb")" "$(ratio "$fx" "$steps")"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
