#!/usr/bin/env bash
# Configures and builds Velmora out of source in build/, which is also the run
# stage (build/bin/velmora with build/assets and build/shader beside it).
#
#   scripts/build.sh [TARGET...]    everything unless targets are given
set -euo pipefail
cd "$(dirname "$0")/.."
# VELMORA_SANITIZER_TESTS=ON (set by ./test.sh) also builds the sanitized
# copies in build/sanitize/ that the tests run.
cmake -S . -B build -DCMAKE_BUILD_TYPE="${VELMORA_BUILD_TYPE:-RelWithDebInfo}" \
  -DVELMORA_SANITIZER_TESTS="${VELMORA_SANITIZER_TESTS:-OFF}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build build -j"$(nproc)" --target "$@"
else
  cmake --build build -j"$(nproc)"
fi
