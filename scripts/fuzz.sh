#!/usr/bin/env bash
# Builds the fuzz targets of the readers of outside input (fuzz/, clang's libFuzzer with
# AddressSanitizer and UndefinedBehaviorSanitizer) in build/fuzz and runs each for SECONDS
# (default 60), then replays the saved faults. New corpus entries stay in build/fuzz/corpus; a
# fault is written to build/fuzz/fault-<target>-*: add it to fuzz/regressions/<target>/ and a
# test of the reader.
#   scripts/fuzz.sh [SECONDS]        FUZZ_JOBS (default 2) targets run at once
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
jobs=${FUZZ_JOBS:-2}
build=$root/build/fuzz
"$root/scripts/install-deps.sh"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 \
  -DSHINEBOX_FUZZ_SECONDS="$seconds" "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" -L fuzz -j "$jobs" --output-on-failure
