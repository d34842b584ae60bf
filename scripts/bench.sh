#!/usr/bin/env bash
# Builds the project and runs every benchmark program (bench/*.cpp), each against its peer in
# the same run: scripts/bench.sh [FILTER]  (FILTER: a Google Benchmark --benchmark_filter)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DTEKKO_TESTS=OFF -DTEKKO_BENCH=ON
for program in "$root"/build-bench/bench/bench_*; do
  echo "== $(basename "$program")"
  "$program" ${1:+--benchmark_filter="$1"}
done
