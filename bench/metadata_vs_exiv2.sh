#!/usr/bin/env bash
# Times bench_metadata and "exiv2 -pa" over the same pictures, each in one run,
# and prints the ratio. Usage: metadata_vs_exiv2.sh [folder] [rounds]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
folder=${1:-/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/samples}
rounds=${2:-20}
bench=${BENCH:-$here/bench_metadata}
command -v exiv2 >/dev/null || { echo "exiv2 is not installed"; exit 0; }

shopt -s nullglob nocaseglob
files=("$folder"/*.jpg "$folder"/*.jpeg "$folder"/*.tif "$folder"/*.tiff)
[ ${#files[@]} -gt 0 ] || { echo "no pictures in $folder"; exit 0; }
all=()
for ((i = 0; i < rounds; i++)); do all+=("${files[@]}"); done

now() { date +%s%N; }
t0=$(now); "$bench" "$folder" "$rounds" >/dev/null; t1=$(now)
exiv2 -pa "${all[@]}" >/dev/null 2>&1 || true; t2=$(now)
ours=$(( (t1 - t0) / 1000000 )); theirs=$(( (t2 - t1) / 1000000 ))
awk -v n=${#all[@]} -v a="$ours" -v b="$theirs" 'BEGIN {
  printf "metadata read of %d files: ours %d ms, exiv2 -pa %d ms, %.1fx faster\n", n, a, b, (a > 0 ? b / a : 0) }'
