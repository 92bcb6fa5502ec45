#!/usr/bin/env bash
# Installs what is missing, builds (with the sanitized copies), and runs every
# test. GL and end-to-end tests need an X display: without one the whole run
# goes under Xvfb.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
VELMORA_SANITIZER_TESTS=ON ./scripts/build.sh
ctest_args=(--test-dir build --output-on-failure --timeout 600)
if [ -n "${DISPLAY:-}" ]; then
  exec ctest "${ctest_args[@]}" "$@"
fi
exec xvfb-run -a -s "-screen 0 1980x1080x24" ctest "${ctest_args[@]}" "$@"
