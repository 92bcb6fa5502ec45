#!/usr/bin/env bash
# Installs what is missing, builds, generates the assets and plays the demo.
# Without a display the demo runs under Xvfb (nothing to see, but the run is
# real): it says so, and how to see the show instead.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
cd build/bin
if [ -n "${DISPLAY:-}" ]; then
  exec ./velmora --progress
fi
cat <<'NOTE'
No display: the show plays unseen under Xvfb, in real time, and ends with the song.
To see it, take screenshots of a run with scripts/watch.sh OUTDIR, or render a video
with build/bin/velmora-capture video.mp4 (see the README).
NOTE
exec xvfb-run -a -s "-screen 0 1980x1080x24" ./velmora --progress
