#!/usr/bin/env bash
# Installs what is missing, builds, generates the assets and plays the demo.
# Without a display the demo runs under Xvfb (nothing to see, but the run is real).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
cd build/bin
if [ -n "${DISPLAY:-}" ]; then
  exec ./velmora
fi
echo "No display: playing under Xvfb."
exec xvfb-run -a -s "-screen 0 1980x1080x24" ./velmora
