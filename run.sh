#!/usr/bin/env bash
# Builds Shinebox (Release) and plays it. Arguments go to the game, e.g.
#   ./run.sh --headless --frames 120
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh >&2
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSHINEBOX_BUILD_TESTS=OFF -DSHINEBOX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target shinebox >&2
exec "$build/app/shinebox" "$@"
