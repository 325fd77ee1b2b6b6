#!/usr/bin/env bash
# Set up, build (release) and start Tornavel. An optional argument, the
# path of a .TVL file, is passed on: Tornavel then offers to merge it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec ./build/release/bin/tornavel "$@"
