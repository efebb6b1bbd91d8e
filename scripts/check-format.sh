#!/usr/bin/env bash
# Checks that every C++ file in the repository is formatted by .clang-format (check only; it
# changes nothing). Prints the files that are not and exits 1. To format one:
#   clang-format -i path/to/File.cpp
set -euo pipefail
cd "$(dirname "$0")/.."
count=$(git ls-files -- '*.h' '*.cpp' | wc -l)
report=$(git ls-files -z -- '*.h' '*.cpp' |
  xargs -0 -n 64 -P "$(nproc)" clang-format --dry-run --Werror 2>&1 >/dev/null || true)
bad=$(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' |
  sort -u)
if [ -n "$report" ] && [ -z "$bad" ]; then
  printf '%s\n' "$report" >&2  # clang-format itself failed
  exit 1
fi
if [ -n "$bad" ]; then
  echo "check-format: $(printf '%s\n' "$bad" | wc -l) of $count files are not formatted (clang-format -i FILE):" >&2
  printf '%s\n' "$bad" | sed 's/^/  /' >&2
  exit 1
fi
echo "check-format: $count files formatted"
