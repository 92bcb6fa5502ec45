#!/usr/bin/env bash
# Applies the one code style (.clang-format at the root) to every C++ source
# in src/, tools/, tests/ and bench/. With --check, changes nothing and fails
# when a file is not in that style (ctest runs it so).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find src tools tests bench \( -name '*.cpp' -o -name '*.h' \) | sort)
if [[ "${1:-}" == "--check" ]]; then
  exec clang-format --dry-run -Werror "${files[@]}"
fi
clang-format -i "${files[@]}"
