#!/usr/bin/env bash
# Publishing 1000 files of 8 KB in two folders to pyftpdlib on 127.0.0.1:
# bench_publish (Find & Compare + Publish, log included) against
# `lftp mirror -R --parallel=N`, median of 5 alternated runs, for N = 5 and 1.
# usage: publish_vs_lftp.sh BUILD_DIR
set -euo pipefail
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/local/one" "$work/local/two" "$work/server"
for i in $(seq 1 500); do
  head -c 8192 /dev/urandom > "$work/local/one/f$i.bin"
  head -c 8192 /dev/urandom > "$work/local/two/f$i.bin"
done
/usr/bin/python3 "$here/../tests/publishing/ftp_server.py" --root "$work/server" > "$work/port.txt" &
server=$!
for _ in $(seq 1 100); do grep -q PORT "$work/port.txt" 2>/dev/null && break; sleep 0.1; done
port=$(awk '/PORT/ {print $2}' "$work/port.txt")

ms() { date +%s%3N; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

for n in 5 1; do
  : > "$work/k.txt"; : > "$work/l.txt"
  for run in 1 2 3 4 5; do
    rm -rf "$work/server/dest"
    t=$(ms); "$build/bench/bench_publish" "$port" "$work/local" "$n" /dest > /dev/null; echo $(( $(ms) - t )) >> "$work/k.txt"
    rm -rf "$work/server/dest"
    t=$(ms)
    lftp -u ann,secret -p "$port" -e "set net:max-retries 1; mirror -R --parallel=$n $work/local /dest; quit" 127.0.0.1 > /dev/null
    echo $(( $(ms) - t )) >> "$work/l.txt"
  done
  k=$(median < "$work/k.txt"); l=$(median < "$work/l.txt")
  echo "publish N=$n kelno_ms=$k lftp_ms=$l ratio=$(awk -v k="$k" -v l="$l" 'BEGIN {printf "%.2f", k / l}')"
done
