#!/usr/bin/env bash
# Keeps a stage's shaders assembled from the sources while you work on them:
# every source in shader/ (with its #include "name.glsl" lines filled from
# shader/include/) is staged in STAGE/shader/ as the build stages it, and
# staged again within a moment of any source or snippet being saved. A
# running velmora in that stage notices the new files and rebuilds its
# programs. The stage stays self-contained: it only ever holds whole,
# assembled files.
#
#   scripts/shaders.sh [--once] [STAGE]
#
# STAGE is a run stage (a folder with bin/, assets/ and shader/), build/ unless
# told. A staged file is replaced only when its text changes, and at once
# (never half-written); a source that does not assemble (a missing snippet, a
# bad include line) is named with its line and its staged file left as it
# was. --once stages everything once and ends (non-zero if a source did not
# assemble). Otherwise it runs until Ctrl+C.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

once=false stage=""
while [ $# -gt 0 ]; do
  case "$1" in
    --once) once=true ;;
    -h | --help) sed -n '2,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "shaders.sh: unknown option $1" >&2; exit 2 ;;
    *) [ -z "$stage" ] || { echo "shaders.sh: one stage only" >&2; exit 2; }; stage=$1 ;;
  esac
  shift
done
stage=${stage:-$root/build}
if [ ! -d "$stage/shader" ]; then
  echo "shaders.sh: $stage is not a run stage (it has no shader/ folder); build first (./scripts/build.sh)" >&2
  exit 2
fi
command -v cmake >/dev/null || { echo "shaders.sh: cmake is not installed (./scripts/install-deps.sh)" >&2; exit 1; }

sources=$root/shader
snippets=$sources/include
assembler=$root/cmake/AssembleShader.cmake

# Stages every source; says what changed; 1 if any source did not assemble.
stage_all() {
  local failed=0 source name part log
  for source in "$sources"/*.vert "$sources"/*.frag "$sources"/*.geom "$sources"/*.comp; do
    [ -f "$source" ] || continue
    name=$(basename "$source")
    part="$stage/shader/.$name.assembling"
    if ! log=$(cmake -DSOURCE="$source" -DSNIPPETS="$snippets" -DOUTPUT="$part" -P "$assembler" 2>&1); then
      # CMake's own framing around the message is dropped: the file, the line and what is wrong stay.
      echo "$log" | grep -v -E '^(CMake Error at |Call Stack|  .*AssembleShader\.cmake|$)' | sed 's/^  //' >&2
      echo "shader/$name: kept as it was (it did not assemble)" >&2
      rm -f "$part"
      failed=1
      continue
    fi
    if cmp -s "$part" "$stage/shader/$name"; then
      rm -f "$part"
    else
      mv -f "$part" "$stage/shader/$name" && echo "Staged shader/$name"
    fi
  done
  return $failed
}

# What the sources look like now: every file's name, time and size.
fingerprint() {
  stat -c '%n %.9Y %s' "$sources"/*.vert "$sources"/*.frag "$sources"/*.geom "$sources"/*.comp \
    "$snippets"/*.glsl "$assembler" 2>/dev/null
}

if $once; then
  stage_all
  exit $?
fi
trap 'rm -f "$stage"/shader/.*.assembling; exit 0' INT TERM
echo "Keeping $stage/shader assembled from $sources (Ctrl+C ends)"
last=""
while true; do
  now=$(fingerprint)
  if [ "$now" != "$last" ]; then
    last=$now
    stage_all
  fi
  sleep 0.3
done
