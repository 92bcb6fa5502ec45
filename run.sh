#!/usr/bin/env bash
# Installs what is missing, builds, generates the assets and plays the demo.
# Without a display the demo runs under Xvfb (nothing to see, but the run is
# real): it says so, and how to see the show instead.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
# The demo, its stage (the generated song, models and textures, the shaders)
# and the two off-line tools; ./test.sh builds the rest.
echo "Building the demo in build/ (the first build takes several minutes)"
./scripts/build.sh velmora velmora-stage velmora-song velmora-assets velmora-stills velmora-capture
echo "Built: build/bin/velmora, with its assets and shaders beside it in build/"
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
