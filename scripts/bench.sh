#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmarks in a Release build and runs each of them; every benchmark ends with its
# ratio lines, "RATIO <name> <value>", the value being how many times better than its peer ours
# is (higher is better), from the medians of five repetitions of each benchmark (arguments
# given to this script go to every benchmark and can change that). The ratio lines of all of
# them are repeated at the end.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

bash scripts/install-deps.sh

dir=build-bench
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVPREV_BUILD_TESTS=OFF -DQVPREV_BUILD_BENCH=ON
cmake --build "$dir" -j "$(nproc)"

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for bench in "$dir"/bench/bench_*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@" | tee -a "$log"
done
echo "== ratios"
grep '^RATIO ' "$log"
