#!/usr/bin/env bash
# Builds Velmora and its benchmarks, runs them all and prints one report: the
# game step, every pass of the frame at two window sizes, particle systems and
# the demo's peak memory. The GPU parts need an X display: without one the
# report runs under Xvfb. Takes a few minutes on a software rasteriser.
#
#   scripts/bench.sh [--against REVISION]
#
# --against also builds REVISION (any commit name git knows) in a worktree
# under build/against/, with this build's assets, and measures the frame's
# passes and the real program's frame times of both in the same runs.
set -euo pipefail
cd "$(dirname "$0")/.."
against=()
if [ "${1:-}" = "--against" ]; then
  [ -n "${2:-}" ] || { echo "usage: scripts/bench.sh [--against REVISION]" >&2; exit 2; }
  revision=$(git rev-parse --verify --quiet "$2^{commit}") || { echo "bench.sh: no such revision: $2" >&2; exit 2; }
  against=(--against "build/against/$revision/build")
fi
./scripts/install-deps.sh
./scripts/build.sh >/dev/null
if [ ${#against[@]} -gt 0 ]; then
  tree="build/against/$revision"
  if [ ! -d "$tree" ]; then
    git worktree add --detach "$tree" "$revision" >/dev/null
  fi
  cmake -S "$tree" -B "$tree/build" -DCMAKE_BUILD_TYPE="${VELMORA_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
  cmake --build "$tree/build" -j"$(nproc)" --target velmora velmora-stage velmora_bench_passes >/dev/null
  # The same scene for both: this build's generated assets.
  rm -rf "$tree/build/assets"
  cp -r build/assets "$tree/build/assets"
fi
if [ -n "${DISPLAY:-}" ]; then
  exec python3 scripts/bench_report.py build "${against[@]}"
fi
exec xvfb-run -a -s "-screen 0 1980x1080x24" python3 scripts/bench_report.py build "${against[@]}"
