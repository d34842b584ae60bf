#!/usr/bin/env bash
# Screenshots of the game at 1280 x 720 in a virtual display: stages 1, 20, 45, 70 and 96 and
# this week's weekly stage, each early, halfway and late in an autoplay run, and the lobby.
#   scripts/stage_shots.sh [BUILD_DIR] [OUT_DIR]      (defaults: build, docs/stages_look)
# Writes OUT_DIR/stage_<N>_<1|2|3>.png, weekly_<1|2|3>.png and lobby.png. Each run plays as a
# new player in a scratch folder; it takes about ten minutes. Needs a built game (scripts/build.sh) and xvfb-run
# (scripts/setup.sh installs it).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$root/docs/stages_look}"
game="$build/src/main/tekko"
[ -x "$game" ] || { echo "stage_shots: no game at $game; build it first" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "stage_shots: no xvfb-run; run scripts/setup.sh" >&2; exit 2; }
mkdir -p "$out"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# One window run: NAME FRAMES OPTIONS...; the picture is taken when the run stops.
shot() {
  local name="$1" frames="$2"
  shift 2
  xvfb-run -a -s "-screen 0 1920x1080x24" "$game" --data "$scratch/$name" --frames "$frames" \
    --screenshot "$out/$name.png" "$@" >"$scratch/$name.log" 2>&1 ||
    { echo "stage_shots: $name failed:" >&2; tail -5 "$scratch/$name.log" >&2; return 1; }
  echo "$out/$name.png"
}

# The three moments of a stage's demo (a tenth, half and nine tenths of the run), in frames
# of 0.02 s after the start: a short headless run prints the plan's time and the tutorial's
# length, which the run waits out first.
moments() {
  local log="$scratch/probe_$1.log"
  shift
  "$game" --headless --frames 2 --data "$scratch/probe" "$@" >"$log" 2>&1
  awk '/Autoplay plan:/ { t = $(NF - 1) }
       /Tutorial Play Time :/ { wait = $NF }
       END { if (t == "") exit 1
             for (f = 0.1; f < 1; f += 0.4) printf "%d ", 50 * (wait + 0.3 + f * t) }' "$log"
}

run_stage() {
  local name="$1"
  shift
  local frames i=1
  frames="$(moments "$name" "$@")" ||
    { echo "stage_shots: no autoplay plan for $name" >&2; return 1; }
  for f in $frames; do
    shot "${name}_$i" "$f" "$@" &
    i=$((i + 1))
  done
  wait
}

for level in 1 20 45 70 96; do run_stage "stage_$level" --level "$level" --autoplay; done
run_stage weekly --weekly --autoplay
# The lobby as a player sees it after the day's first start (which brings the daily wheel).
"$game" --headless --frames 5 --data "$scratch/lobby" >"$scratch/lobby_first.log" 2>&1
shot lobby 150
