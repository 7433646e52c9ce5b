#!/usr/bin/env bash
# The save crash test at length: KILLS kills (default 10000) across new saves, over-saves and
# deletes, each followed by a restart and the whole check. Prints the seed; a failing run is
# replayed with DRESSUP_KILL_SEED=<seed> and the same count.
#   bench/save_crash.sh [KILLS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-10000}
build=${2:-build}
# A count that is no number would be read as none: the test would pass without a single kill.
if ! [[ "$kills" =~ ^[1-9][0-9]*$ ]]; then
  echo "save_crash: KILLS is a number of kills above 0, not '$kills'" >&2
  exit 2
fi
cmake --build "$build" -j4 --target dressup_tests >/dev/null
start=$(date +%s)
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy DRESSUP_KILLS=$kills \
    "$build/dressup_tests" --gtest_filter='SaveCrash.*'
echo "save crash: $kills kills in $(( $(date +%s) - start )) s"
