#!/usr/bin/env bash
# Builds Velmora and its benchmarks, runs them all and prints one report: the
# game step, every pass of the frame at two window sizes, particle systems and
# the demo's peak memory. The GPU parts need an X display: without one the
# report runs under Xvfb. Takes a few minutes on a software rasteriser.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh >/dev/null
if [ -n "${DISPLAY:-}" ]; then
  exec python3 scripts/bench_report.py build
fi
exec xvfb-run -a -s "-screen 0 1980x1080x24" python3 scripts/bench_report.py build
