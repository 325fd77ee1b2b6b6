#!/usr/bin/env bash
# Set up, build with AddressSanitizer and UBSan, and run every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
# The fuzz targets, a fixed short time each.
bash scripts/fuzz.sh
