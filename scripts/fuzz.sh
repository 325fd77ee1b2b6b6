#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer + UBSan) and runs
# each for a fixed time on its committed seed corpus. Any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
      -DTORNAVEL_SANITIZE=ON -DTORNAVEL_FUZZ=ON -DTORNAVEL_BUILD_GUI=OFF -DTORNAVEL_BUILD_TESTS=OFF >/dev/null
cmake --build build/fuzz
for target in build/fuzz/bin/fuzz_*; do
    name=$(basename "$target")
    corpus=fuzz/corpus/${name#fuzz_}
    work=$(mktemp -d)
    cp -r "$corpus"/. "$work"/ 2>/dev/null || true
    echo "fuzzing $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=1024 -print_final_stats=1 \
              -artifact_prefix=build/fuzz/"$name"- "$work" 2>&1 | tail -n 12
    rm -rf "$work"
done
echo "fuzzing: no findings"
