#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Velmora needs.
# Idempotent and non-interactive: packages already present are not touched, and
# apt is only asked when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config python3 python3-glad
  libglfw3-dev libglm-dev libassimp-dev libstb-dev libinih-dev
  libsdl2-dev libasound2-dev libmpg123-dev libmp3lame-dev libebur128-dev libcli11-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  libegl-dev libegl-mesa0 libgl1-mesa-dri libglx-mesa0 mesa-utils xvfb xauth x11-utils xdotool imagemagick
  fonts-dejavu-core clang-format
  parallel openssh-client openssh-server rsync
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
