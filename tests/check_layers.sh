#!/usr/bin/env bash
# The core builds on the C++ standard library alone: no Qt and no operating-
# system header in app/, split/, merge/, settings/ or the platform interface.
set -u
src="$1/src"
std='algorithm|array|atomic|bit|cassert|cctype|cerrno|charconv|chrono|cmath|compare|concepts|cstddef|cstdint|cstdio|cstdlib|cstring|deque|exception|filesystem|fstream|functional|initializer_list|iomanip|ios|iosfwd|iostream|istream|iterator|limits|list|map|memory|numeric|optional|ostream|ranges|set|span|sstream|stdexcept|string|string_view|system_error|tuple|type_traits|unordered_map|unordered_set|utility|variant|vector'
bad=$(grep -n -E '^\s*#\s*include\s*<' "$src"/app/* "$src"/split/* "$src"/merge/* "$src"/settings/* "$src"/platform/*.h "$src"/platform/*.cpp 2>/dev/null |
      grep -v -E "<($std)>")
if [ -n "$bad" ]; then
    echo "Headers outside the standard library in the core:"
    echo "$bad"
    exit 1
fi
echo "core includes: standard library only"
