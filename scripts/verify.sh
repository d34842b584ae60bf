#!/usr/bin/env bash
# Builds the tools (Release) and lets the autopilot finish every shipped stage, levels 1-96 and
# the weekly stages, and complete every step of the quest ladder, then checks that within each
# theme the stages get harder with the level:
#   scripts/verify.sh [extra tekko-tool verify options, e.g. --jobs 8]
# Exits non-zero when a stage was not finished within its time limit or a quest step not
# completed, or when a theme's stages do not get harder. The winning plans are written to build-verify/plans/level_N.txt and quest_N.txt
# for "tekko-tool play --level N --inputs FILE" (a quest's: the command is its first line).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build-verify" -DCMAKE_BUILD_TYPE=Release -DTEKKO_TESTS=OFF
time "$root/build-verify/src/main/tekko-tool" verify --levels 1-96 --weekly --quests 1-79 \
  --out "$root/build-verify/plans" "$@"
time "$root/build-verify/src/main/tekko-tool" difficulty --levels 1-96
