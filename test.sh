#!/usr/bin/env bash
# Builds Shinebox's tests (AddressSanitizer + UndefinedBehaviorSanitizer) and runs them all.
# Usage: ./test.sh [ctest arguments...], e.g. ./test.sh -R Json
# Compile jobs: CMAKE_BUILD_PARALLEL_LEVEL when set; tests at once: CTEST_PARALLEL_LEVEL when
# set; each else one per core.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

build=build/test
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
test_jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
werror=OFF
if [ -n "${CI:-}${SHINEBOX_CI:-}" ]; then werror=ON; fi

cmake -S . -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DSHINEBOX_SANITIZE=ON \
  -DSHINEBOX_WERROR="$werror" \
  -DSHINEBOX_BUILD_TESTS=ON \
  -DSHINEBOX_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_AUDIODRIVER=dummy
cd "$build"
ctest --output-on-failure -j "$test_jobs" --timeout 600 "$@"
