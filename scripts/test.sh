#!/usr/bin/env bash
# Installs what the project needs, builds it with its tests and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
# The options are given every time: the build folder is shared with scripts/play.sh, whose
# cached "no tests" would otherwise stick.
bash "$root/scripts/build.sh" "$root/build" -DTEKKO_TESTS=ON -DTEKKO_BENCH=ON
cd "$root/build"
# A build that registered no test is a failure, not a pass.
ctest --output-on-failure --no-tests=error -j "$(nproc)"
