#!/usr/bin/env bash
# Configures and builds Velmora out of source in build/, which is also the run
# stage (build/bin/velmora with build/assets and build/shader beside it).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE="${VELMORA_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build -j"$(nproc)"
