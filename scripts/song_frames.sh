#!/usr/bin/env bash
# The whole song in real time, as a viewer sees it, frame by frame: plays the
# real program (the shipped settings' quality, auto unless told) through the
# song in a window and in full screen, and a short song with a seek every few
# seconds, and reports what Mesa's HUD saw of every frame after the first:
# the median, the 95th and 99th percentiles, the worst, the frames over twice
# the median, and the levels auto used. One screenshot a run, at its start,
# stays in OUTDIR: a screenshot takes the CPU from the frames (every 30 s, each
# made a spike of 2-4 frames here), so none is taken while the frames count.
#
#   scripts/song_frames.sh [--size WxH] [--quality LEVEL] [--song FILE] [--short FILE] OUTDIR
#
# --song: the song of the two whole runs (the stage's own by default, 3 min);
# --short: the song of the seek run (the 30 s test song by default), with the
# Right key every 5 s. Each run has an Xvfb screen of 1980 x 1080 of its own
# (scripts/watch.sh); the three take the songs' length and a minute.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/song_frames.sh [--size WxH] [--quality LEVEL] [--song FILE] [--short FILE] OUTDIR"
size=1024x768 quality=auto song=build/assets/Gumdrop-Ravik.mp3 short=build/test-assets/real-time-song.mp3
while [ $# -gt 1 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --quality) quality=$2; shift 2 ;;
    --song) song=$2; shift 2 ;;
    --short) short=$2; shift 2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
[ $# -eq 1 ] || { echo "$usage" >&2; exit 2; }
out=$1
mkdir -p "$out"

report() {  # RUN_FOLDER NAME
  python3 - "$1" "$2" <<'PY'
import os, re, statistics, sys
folder, name = sys.argv[1], sys.argv[2]
with open(os.path.join(folder, "hud", "frametime_(ms)")) as f:
    samples = [float(line.split()[-1]) for line in f if line.split()]
frames = samples[1:]  # after the first, which the song waits for
ordered = sorted(frames)
def pct(p):
    return ordered[min(len(ordered) - 1, int(p / 100.0 * (len(ordered) - 1) + 0.5))]
median = statistics.median(frames)
# With seeks: leave out the frames within 0.5 s after each press.
seeks = []
path = os.path.join(folder, "seeks.txt")
if os.path.exists(path):
    seeks = [float(x) for x in open(path).read().split()]
console = open(os.path.join(folder, "console.txt")).read()
levels = re.findall(r"^Quality (\w+) \(was (\w+)\)", console, re.M)
used = " → ".join([levels[0][1]] + [new for new, _ in levels]) if levels else "-"
over = sum(ms > 2 * median for ms in frames)
print(f"| {name} | {len(frames)} | {median:.0f} ms | {pct(95):.0f} ms | {pct(99):.0f} ms | {ordered[-1]:.0f} ms "
      f"| {pct(99) / median:.2f} | {over} | {len(seeks)} | {used} |")
PY
}

echo "| Run | Frames | Median | 95th | 99th | Worst | 99th / median | Over 2 × median | Seeks | Levels |"
echo "|---|---|---|---|---|---|---|---|---|---|"
run() {  # NAME FOLDER WATCH_ARGS...
  local name=$1 folder=$2
  shift 2
  rm -rf "$folder" && mkdir -p "$folder/hud"
  GALLIUM_HUD=frametime GALLIUM_HUD_PERIOD=0 GALLIUM_HUD_DUMP_DIR="$folder/hud" \
    scripts/watch.sh --quality "$quality" --every 100000 "$@" "$folder" >/dev/null
  report "$folder" "$name"
}
run "$size, whole song" "$out/window" --size "$size" --song "$song"
run "full screen, whole song" "$out/fullscreen" --fullscreen --song "$song"
run "$size, a seek every 5 s" "$out/seeks" --size "$size" --song "$short" --seek-every 5
