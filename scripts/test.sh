#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the C++ files' formatting, builds qvprev and runs every test twice: a normal build
# and one with AddressSanitizer and UndefinedBehaviorSanitizer. Services the tests need (a
# private CUPS scheduler, an X server) are started by the tests' own CTest fixtures.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

bash scripts/install-deps.sh
bash scripts/check-format.sh

jobs=$(nproc)
run() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

# Warnings are errors here (and in CI), not in a user's or packager's build.
run build -DCMAKE_BUILD_TYPE=Release -DQVPREV_WERROR=ON

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:suppressions=$top/scripts/asan.supp
export LSAN_OPTIONS=suppressions=$top/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run build-asan -DCMAKE_BUILD_TYPE=Debug -DQVPREV_SANITIZE=ON -DQVPREV_BUILD_BENCH=OFF -DQVPREV_WERROR=ON
