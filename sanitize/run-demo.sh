#!/usr/bin/env bash
# Plays the short test song with a sanitized build of the program, from a
# private copy of the run stage, and fails on any sanitizer report.
# Usage: run-demo.sh PROGRAM STAGE SONG   (needs an X display; skips without one)
set -euo pipefail
program=$1 stage=$2 song=$3
if [ -z "${DISPLAY:-}" ]; then
  echo "needs an X display (run under Xvfb)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cp "$program" "$work/bin/velmora"
cp -r "$stage/shader" "$work/shader"
cp -r "$stage/assets" "$work/assets"
cp "$song" "$work/assets/Gumdrop-Ravik.mp3"
cd "$work/bin"
status=0
timeout 300 ./velmora >"$work/out.txt" 2>"$work/err.txt" || status=$?
cat "$work/out.txt"
# The driver's and ALSA's chatter stays out; sanitizer reports come through whole.
grep -v '^ALSA lib' "$work/err.txt" >&2 || true
if [ "$status" -ne 0 ]; then
  echo "the sanitized program ended with $status"
  exit 1
fi
echo "the sanitized program played the song to its end"
