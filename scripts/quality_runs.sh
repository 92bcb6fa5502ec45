#!/usr/bin/env bash
# Plays the real program in real time at every quality level and in auto, in
# a window and in full screen, and reports what Mesa's HUD saw of each frame:
# the median and worst frame time once the first seconds are past, the share
# of frames within 1.25 x the median and within 1.25 x the target's time
# (30 frames a second), the frame rate, and the levels auto used. Keeps a
# screenshot of each run every 15 s, and their sheet.
#
#   scripts/quality_runs.sh [--song FILE] [--size WxH] OUTDIR
#
# Each run plays from a private copy of build/'s stage on an Xvfb screen of
# 1980 x 1080 of its own (scripts/watch.sh), so it needs nothing else of the
# machine; with the 30 s test song (the default) the whole set takes about six
# minutes. Frame times are llvmpipe's own unless the machine has a GPU.
set -euo pipefail
cd "$(dirname "$0")/.."

song=build/test-assets/real-time-song.mp3
size=1024x768
while [ $# -gt 1 ]; do
  case "$1" in
    --song) song=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    *) echo "usage: scripts/quality_runs.sh [--song FILE] [--size WxH] OUTDIR" >&2; exit 2 ;;
  esac
done
[ $# -eq 1 ] || { echo "usage: scripts/quality_runs.sh [--song FILE] [--size WxH] OUTDIR" >&2; exit 2; }
out=$1
mkdir -p "$out"
settle=5

report() {  # HUD_FOLDER CONSOLE NAME
  python3 - "$1" "$2" "$3" "$settle" <<'PY'
import os, re, statistics, sys
folder, console, name, settle = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
samples = []
with open(os.path.join(folder, "frametime_(ms)")) as f:
    for line in f:
        parts = line.split()
        if parts:
            samples.append(float(parts[-1]))
# One sample a frame: skip the first seconds of the run (start-up, the governor's first choice).
elapsed, kept = 0.0, []
for ms in samples:
    elapsed += ms / 1000.0
    if elapsed > settle:
        kept.append(ms)
median = statistics.median(kept)
within = sum(ms <= 1.25 * median for ms in kept) / len(kept)
target = sum(ms <= 1.25 * 1000.0 / 30.0 for ms in kept) / len(kept)
levels = re.findall(r"^Quality (\w+) \(was (\w+)\)", open(console).read(), re.M)
used = " → ".join([levels[0][1]] + [new for new, _ in levels]) if levels else "-"
print(f"| {name} | {median:.0f} ms | {max(kept):.0f} ms | {1000.0 / median:.1f} | {within:.0%} | {target:.0%} | {len(kept)} | {used} |")
PY
}

echo "| Run | Median | Worst | Frames a second | Within 1.25 × median | Within 1.25 × 33 ms | Frames | Levels |"
echo "|---|---|---|---|---|---|---|---|"
for screen in window fullscreen; do
  for quality in full high medium low auto; do
    name="$quality, $([ "$screen" = window ] && echo "$size" || echo "full screen")"
    run="$out/$quality-$screen"
    rm -rf "$run" && mkdir -p "$run/hud"
    flags=(--size "$size")
    [ "$screen" = fullscreen ] && flags=(--fullscreen)
    GALLIUM_HUD=frametime GALLIUM_HUD_PERIOD=0 GALLIUM_HUD_DUMP_DIR="$run/hud" \
      scripts/watch.sh "${flags[@]}" --quality "$quality" --every 15 --song "$song" "$run" >/dev/null
    report "$run/hud" "$run/console.txt" "$name"
  done
done
