#!/usr/bin/env bash
# Max resident memory of a 20,000-frame headless script (every category opened and a tile
# tapped, over and over), three runs per binary, side by side.
#
#   bench/headless_rss.sh [BINARY...]        (default: build/dressup)
#
# To compare with another commit of the same game, build it elsewhere and pass both, e.g.
#   git archive main | tar -x -C /tmp/old && (cd /tmp/old && cmake --preset default && cmake --build build --target dressup)
#   bench/headless_rss.sh /tmp/old/build/dressup build/dressup
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -x /usr/bin/time ]; then
  echo "headless_rss: needs /usr/bin/time, from the Debian package time (scripts/setup installs it)" >&2
  exit 1
fi
binaries=("$@")
[ ${#binaries[@]} -eq 0 ] && binaries=(build/dressup)
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${probe:-}" ] && kill "$probe" 2>/dev/null || true' EXIT

# The connectivity check's page, served here, so that a run depends on no outside address.
mkdir -p "$work/probe" && echo ok > "$work/probe/index.html"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/probe" > "$work/probe.log" 2>&1 &
probe=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$work/probe.log" | head -1)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "headless_rss: the local probe page did not start" >&2; exit 1; }
probe_url="http://127.0.0.1:$port/"

# Ad networks that never answer in time, so no interstitial covers the screen, and a game that
# takes itself to be online, so that no no-network panel does.
echo '{"admob": {"loadSeconds": 3600}, "audienceNetwork": {"loadSeconds": 3600}, "videoNet": {"loadSeconds": 3600}}' \
  > "$work/quiet-ads.json"
script="$work/long.script"
{
  echo "wait 1.2"
  echo "wait-web"
  echo "set @CanvasController CanvasController IsNet true"
  echo "tap Canvas/MainPanel/NewGirl"
  echo "wait 1.5"
  echo "tap Canvas/Tutorial"
  frames=0 i=0
  categories=(1 2 3 4 5 8 10 11 6)
  while [ $frames -lt 20000 ]; do
    c=${categories[$((i % ${#categories[@]}))]}
    echo "set @CanvasController CanvasController IsNet true"
    echo "tap Canvas/ManuPanel/Cat$c"
    echo "tap Canvas/ManuPanel/GirlBar$c/Tile$(((i / ${#categories[@]}) % 4))"
    echo "frames 50"
    frames=$((frames + 52)) i=$((i + 1))
  done
  echo "quit"
} > "$script"

# One run of a binary: its figures on one line, or a message and status 1 when the run failed
# or a figure is missing (a run that measured nothing is no result).
measure() {
  local b=$1 rep=$2
  rm -rf "$work/storage"
  local status=0
  /usr/bin/time -v "$b" --script "$script" --storage "$work/storage" --ad-settings "$work/quiet-ads.json" \
    --probe-url "$probe_url" > /dev/null 2> "$work/time" || status=$?
  local rss wall exit_status
  rss=$(awk -F': ' '/Maximum resident/ {print $2}' "$work/time")
  wall=$(awk -F': ' '/Elapsed \(wall/ {print $2}' "$work/time")
  exit_status=$(awk -F': ' '/Exit status/ {print $2}' "$work/time")
  if [ -z "$rss" ] || [ -z "$wall" ] || [ -z "$exit_status" ] || [ "$status" -ne 0 ] || [ "$exit_status" != 0 ]; then
    echo "headless_rss: $b (rep $rep) gave no figures (exit status ${exit_status:-$status}):" >&2
    grep -v "^$(printf '\t')" "$work/time" | tail -n 20 >&2
    return 1
  fi
  printf '%-40s rep %d  max_rss_mb=%s  wall=%s  exit=%s\n' "$b" "$rep" \
    "$(awk -v kb="$rss" 'BEGIN {printf "%.1f", kb / 1024}')" "$wall" "$exit_status"
}

for rep in 1 2 3; do
  for b in "${binaries[@]}"; do
    measure "$b" "$rep"
  done
done
