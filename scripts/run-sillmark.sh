#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the host program Sillmark and starts it on your display. On a fresh Debian 12
# machine it first installs what is missing (scripts/install-deps.sh, with sudo when you are
# not root).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target Sillmark

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Sillmark is built (build/src/host/Sillmark) but there is no display to start it on:" >&2
  echo "run this from a desktop session, or with DISPLAY set." >&2
  exit 1
fi
exec build/src/host/Sillmark
