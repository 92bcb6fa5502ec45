#!/usr/bin/env bash
# Installs what is missing, builds (with the sanitized copies), and runs every
# test side by side, two ctest jobs a core (most tests wait for a
# song to play). Tests that open windows start an X server of their own; the
# rest of the run goes under Xvfb when there is no display.
#
#   ./test.sh [--quick] [CTEST ARGUMENTS...]
#
# --quick runs the inner loop's tier: the unit, asset and GL tests and one
# short run of the demo, the stills renderer and the capture (a few minutes
# after the build, no sanitized copies). Other arguments go on to ctest
# (./test.sh -L unit, ./test.sh -R Capture, ./test.sh --rerun-failed).
set -euo pipefail
cd "$(dirname "$0")"
quick=false
if [ "${1:-}" = "--quick" ]; then
  quick=true
  shift
fi
./scripts/install-deps.sh
jobs=$(($(nproc) * 2))
if $quick; then
  ./scripts/build.sh
  ctest_args=(--test-dir build --output-on-failure --timeout 600 -j "$jobs" -L '^(unit|assets|gl|smoke)$')
else
  VELMORA_SANITIZER_TESTS=ON ./scripts/build.sh
  ctest_args=(--test-dir build --output-on-failure --timeout 600 -j "$jobs" -LE '^smoke$')
fi
if [ -n "${DISPLAY:-}" ]; then
  exec ctest "${ctest_args[@]}" "$@"
fi
exec xvfb-run -a -s "-screen 0 1980x1080x24" ctest "${ctest_args[@]}" "$@"
