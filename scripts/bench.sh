#!/usr/bin/env bash
# Builds and runs the benchmarks and prints their figures.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh >/dev/null
echo "== Simulation::step (median of 5 repetitions)"
build/bench/velmora_bench_simulation --benchmark_format=console 2>&1 | grep -E "median|Benchmark|---"
echo "== Simulation thread CPU share"
build/bench/velmora_logic_cpu_share
