#!/usr/bin/env bash
# Watches the real program play in real time, as a viewer would, and keeps what
# was on the screen: a screenshot every few seconds of the run and one sheet of
# them all. The stills renderer steps a fixed clock; this is the show itself,
# at whatever frame rate the machine manages.
#
#   scripts/watch.sh [--fullscreen | --size WxH] [--quality LEVEL] [--every SECONDS] [--song FILE] [--free]
#                    [--seek-every SECONDS] OUTDIR
#
# Runs from a private copy of build/'s stage (so its settings can be changed
# without touching build/), with the scripted camera unless --free, on its own
# Xvfb screen of 1980 x 1080. Writes OUTDIR/shot-NNN-SECONDS.png (seconds since
# the program started) and OUTDIR/sheet.jpg. With --seek-every, the Right key
# (5 s on) is pressed that often once the show has drawn; the seconds of each
# press go to OUTDIR/seeks.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

fullscreen=false size=1024x768 every=4 song="" mode=auto out="" quality=full seekEvery=""
while [ $# -gt 0 ]; do
  case "$1" in
    --fullscreen) fullscreen=true ;;
    --size) size=$2; shift ;;
    --every) every=$2; shift ;;
    --quality) quality=$2; shift ;;
    --song) song=$(realpath "$2"); shift ;;
    --free) mode=free ;;
    --seek-every) seekEvery=$2; shift ;;
    -*) echo "watch.sh: unknown option $1" >&2; exit 2 ;;
    *) out=$1 ;;
  esac
  shift
done
if [ -z "$out" ] || ! [[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || ! [[ "$every" =~ ^[0-9.]+$ ]] ||
  ! [[ "$quality" =~ ^(full|high|medium|low|auto)$ ]] || ! [[ "$seekEvery" =~ ^([0-9.]+)?$ ]]; then
  echo "usage: scripts/watch.sh [--fullscreen | --size WxH] [--quality full|high|medium|low|auto] [--every SECONDS] [--song FILE] [--free] [--seek-every SECONDS] OUTDIR" >&2
  exit 2
fi
[ -x build/bin/velmora ] || { echo "watch.sh: build first (./scripts/build.sh)" >&2; exit 1; }

stage=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$stage"
}
trap cleanup EXIT
mkdir -p "$stage/bin" "$out"
cp build/bin/velmora "$stage/bin/"
cp -r build/shader build/assets "$stage/"
[ -n "$song" ] && cp "$song" "$stage/assets/Gumdrop-Ravik.mp3"
printf '[window]\nwidth = %s\nheight = %s\nfullscreen = %s\n[camera]\nmode = %s\n[render]\nquality = %s\n' \
  "${size%x*}" "${size#*x}" "$fullscreen" "$mode" "$quality" >"$stage/assets/settings.ini"

# A screen of our own, so nothing else is on it.
display=""
for n in $(seq 90 120); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "watch.sh: no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1980x1080x24 >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

crop=1980x1080+0+0
[ "$fullscreen" = true ] || crop="$size+0+0"
rm -f "$out"/shot-*.png
start=$EPOCHREALTIME
elapsed() { awk -v a="$EPOCHREALTIME" -v b="$start" 'BEGIN { printf "%.1f", a - b }'; }
(cd "$stage/bin" && exec ./velmora >"$out/console.txt" 2>&1) &
pid=$!
# The first shot once the show has drawn (not the black screen of the
# start-up): its window's title gains the song's time after the first frames.
# Then one every SECONDS by the clock, whatever a shot itself takes.
timeout 120 xdotool search --sync --onlyvisible --name '^Velmora · ' >/dev/null 2>&1 || true
next=$EPOCHREALTIME
i=0
seeker=""
rm -f "$out/seeks.txt"
if [ -n "$seekEvery" ]; then
  (
    while sleep "$seekEvery" && kill -0 "$pid" 2>/dev/null; do
      xdotool search --onlyvisible --name '^Velmora' windowfocus --sync %1 key Right >/dev/null 2>&1 &&
        echo "$(elapsed)" >>"$out/seeks.txt"
    done
  ) &
  seeker=$!
fi
while kill -0 "$pid" 2>/dev/null; do
  import -window root -crop "$crop" "$out/$(printf 'shot-%03d-%05.1f.png' "$i" "$(elapsed)")" 2>/dev/null || true
  i=$((i + 1))
  next=$(awk -v n="$next" -v e="$every" 'BEGIN { printf "%.3f", n + e }')
  # At most a second at a time, so the end of the run is seen at once.
  while kill -0 "$pid" 2>/dev/null; do
    wait=$(awk -v n="$next" -v now="$EPOCHREALTIME" 'BEGIN { d = n - now; printf "%.3f", (d > 1 ? 1 : (d > 0 ? d : 0)) }')
    [ "$wait" = "0.000" ] && break
    sleep "$wait"
  done
done
status=0
wait "$pid" || status=$?
[ -n "$seeker" ] && { kill "$seeker" 2>/dev/null; wait "$seeker" 2>/dev/null || true; }
echo "velmora ended with $status after $(elapsed) s; $i screenshots in $out"
montage -geometry 396x+4+4 -tile 5x "$out"/shot-*.png -quality 85 "$out/sheet.jpg" 2>/dev/null \
  && echo "sheet: $out/sheet.jpg"
