#!/usr/bin/env bash
# The game's animated menu against the same menu drawn by LÖVE (this folder), in windows of the
# same size under Xvfb, one after the other: CPU per frame drawn for each and their ratio (game
# / peer), on the cores of PEER_ALL_CORES and pinned to 1 and to 2 cores, three runs each; then
# the still screens. The peer's rasteriser (Mesa's llvmpipe) gets as many threads as the game
# chose for its window (its lp_threads), so both draw with the same help; on its own llvmpipe
# would take a thread per core it may run on.
#   bench/peer/run.sh [BUILD_DIR]        (default build; needs love and Xvfb: scripts/bench installs them)
# The cores it pins to: PEER_ALL_CORES (default 2-14), PEER_ONE_CORE (14), PEER_TWO_CORES (13,14);
# cores 0 and 1 are left to other timing runs on a shared machine.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
seconds=${PEER_SECONDS:-20}
for tool in love Xvfb taskset; do
  command -v "$tool" >/dev/null || { echo "peer: $tool is missing (scripts/bench installs it)" >&2; exit 1; }
done
scene=$(mktemp -d)
trap 'rm -rf "$scene"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true' EXIT
if [ -z "${DISPLAY:-}" ]; then
  # Room for the game's window at its design size (it takes at most 92% of the screen).
  Xvfb :98 -screen 0 1176x2088x24 >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=:98
  sleep 1
fi
export SDL_AUDIODRIVER=dummy
taskset -c "${PEER_ALL_CORES:-2-14}" "$build/bench_window" dump-menu "$scene" 2>/dev/null | grep -q '^frames=' || { echo "peer: the menu could not be written" >&2; exit 1; }

field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"$2"; }
# Fails when a figure is missing: a run that printed nothing is no measurement.
need() { [ -n "$1" ] || { echo "peer: no figure from $2" >&2; exit 1; }; }

run_game() { $pin "$build/bench_window" idle-menu new 2>/dev/null | grep cpu_ms_per_frame | tail -1; }
# The peer's window takes the size the game's window had.
run_peer() {
  LP_NUM_THREADS=$3 PEER_SCENE="$scene" PEER_SECONDS=$seconds PEER_WIDTH=$1 PEER_HEIGHT=$2 $pin love bench/peer 2>/dev/null |
    grep cpu_ms_per_frame | tail -1
}

all_cores=${PEER_ALL_CORES:-2-14}
for cores in "$all_cores" 1 2; do
  case $cores in
    "$all_cores") pin="taskset -c $all_cores" ;;
    1) pin="taskset -c ${PEER_ONE_CORE:-14}" ;;
    2) pin="taskset -c ${PEER_TWO_CORES:-13,14}" ;;
  esac
  for rep in 1 2 3; do
    game=$(run_game)
    size=$(sed -n 's/.*window=\([0-9]*x[0-9]*\).*/\1/p' <<<"$game")
    need "$size" "the game's window ($cores cores, run $rep)"
    threads=$(sed -n 's/.*lp_threads=\([0-9]*\).*/\1/p' <<<"$game")
    need "$threads" "the game's rasteriser threads ($cores cores, run $rep)"
    peer=$(run_peer "${size%x*}" "${size#*x}" "$threads")
    g=$(field cpu_ms_per_frame "$game"); p=$(field cpu_ms_per_frame "$peer")
    need "$g" "the game ($cores cores, run $rep)"; need "$p" "the peer ($cores cores, run $rep)"
    printf 'menu cores=%-5s run %d  window %s  rasteriser threads %s  game %6.2f ms/frame %5.1f fps   peer %6.2f ms/frame %5.1f fps   ratio %.2f\n' \
      "$cores" "$rep" "$size" "$threads" "$g" "$(field fps "$game")" "$p" "$(field fps "$peer")" "$(awk "BEGIN { print $g / $p }")"
  done
done
for rep in 1 2 3; do
  still=$(taskset -c "${PEER_ALL_CORES:-2-14}" "$build/bench_window" idle-editor new 2>/dev/null | grep cpu_percent | tail -1)
  need "$(field cpu_percent "$still")" "the still editor"
  printf 'still editor run %d  cpu %s%% of a core, %s frames presented in %s s\n' "$rep" \
    "$(field cpu_percent "$still")" "$(field presented "$still")" "$(field seconds "$still")"
done
