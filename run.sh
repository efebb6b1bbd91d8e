#!/usr/bin/env bash
# Builds Shinebox (Release) and plays it. Arguments go to the game, e.g.
#   ./run.sh --headless --frames 120
# Paths in the arguments are taken from where the command was typed. Compile jobs:
# CMAKE_BUILD_PARALLEL_LEVEL when set, else one per core.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh" >&2
build="$here/build/release"
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSHINEBOX_BUILD_TESTS=OFF -DSHINEBOX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target shinebox >&2
exec "$build/app/shinebox" "$@"
