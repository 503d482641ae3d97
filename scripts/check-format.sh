#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails, naming the files, when a C++ file of the tree differs from what clang-format makes
# of it with the tree's .clang-format. `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
bad=$(printf '%s\0' "${files[@]}" | xargs -0 clang-format --dry-run 2>&1 | grep -o '^[^:]*\.\(cpp\|h\)' | sort -u || true)
if [ -n "$bad" ]; then
  echo "not formatted (clang-format -i them):"
  echo "$bad"
  exit 1
fi
echo "formatting: ${#files[@]} files match .clang-format"
