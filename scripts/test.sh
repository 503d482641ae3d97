#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the C++ files' formatting, builds qvprev and runs every test twice: a normal build
# and one with AddressSanitizer and UndefinedBehaviorSanitizer; then smoke-runs the fuzz
# targets. Services the tests need (a private CUPS scheduler, an X server) are started by the
# tests' own CTest fixtures.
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

# A static library: programs outside the tree take it through its CMake package and
# pkg-config, which must link the archive whole and name every dependency (the install tests).
cmake -S . -B build-static -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVPREV_WERROR=ON \
  -DBUILD_SHARED_LIBS=OFF -DQVPREV_BUILD_BENCH=OFF
cmake --build build-static -j "$jobs"
ctest --test-dir build-static --output-on-failure -L install --timeout 600

# The sanitizers' options (suppressions in scripts/) are in the tests' CTest environment
# (cmake/SanitizerOptions.cmake), so a plain ctest in build-asan runs the same way.
run build-asan -DCMAKE_BUILD_TYPE=Debug -DQVPREV_SANITIZE=ON -DQVPREV_BUILD_BENCH=OFF -DQVPREV_WERROR=ON

# The fuzz targets, built with clang and the sanitizers; each runs on its seeds (fuzz/corpus)
# (QVPREV_FUZZ_SECONDS adds mutations), so that a target that no longer builds or crashes fails.
run build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DQVPREV_BUILD_FUZZ=ON \
  -DQVPREV_SANITIZE=ON -DQVPREV_WERROR=ON
