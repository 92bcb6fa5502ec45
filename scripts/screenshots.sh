#!/usr/bin/env bash
# Renders the README's screenshots with the stills renderer (the real frame at
# fixed song positions) into docs/screenshots/. Under Xvfb without a display.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh >/dev/null
shots=(
  "0.13 bricks-rain-in"
  "0.20 daylight"
  "0.31 first-drop"
  "0.60 top-down"
  "0.76 nebula-fireworks"
  "0.99 credits"
)
positions=()
for shot in "${shots[@]}"; do positions+=("${shot%% *}"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run=(./velmora-stills --size 960x540 "$work" "${positions[@]}")
if [ -z "${DISPLAY:-}" ]; then run=(xvfb-run -a -s "-screen 0 1980x1080x24" "${run[@]}"); fi
(cd build/bin && "${run[@]}" >/dev/null 2>&1)
mkdir -p docs/screenshots
for shot in "${shots[@]}"; do
  position=${shot%% *} name=${shot#* }
  convert "$work/still-${position}00.png" -strip -quality 85 "docs/screenshots/${name}.jpg"
done
ls -l docs/screenshots
