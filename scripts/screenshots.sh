#!/usr/bin/env bash
# Renders the README's screenshots with the stills renderer (the real frame at
# fixed song positions) into docs/screenshots/, and the contact and flight
# sheets into docs/. Under Xvfb without a display. (The real-time sheet,
# docs/real-time-fullscreen.jpg, comes from scripts/watch.sh.)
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
stills() {
  local run=(./velmora-stills "$@")
  if [ -z "${DISPLAY:-}" ]; then run=(xvfb-run -a -s "-screen 0 1980x1080x24" "${run[@]}"); fi
  (cd build/bin && "${run[@]}" >/dev/null 2>&1)
}
stills --size 960x540 "$work" "${positions[@]}"
stills --size 480x270 --sheet "$work/contact-sheet.png"
stills --size 480x270 --flight-sheet "$work/flight-sheet.png"
mkdir -p docs/screenshots
for shot in "${shots[@]}"; do
  position=${shot%% *} name=${shot#* }
  convert "$work/still-${position}00.png" -strip -quality 85 "docs/screenshots/${name}.jpg"
done
convert "$work/contact-sheet.png" -strip -resize 1600x -quality 82 docs/contact-sheet.jpg
convert "$work/flight-sheet.png" -strip -resize 1400x -quality 80 docs/flight-sheet.jpg
ls -l docs/screenshots docs/*.jpg
