#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts an X server of its own on a free display, shows the test program there, takes a
# screenshot of the whole screen and lets the program check its pixels. Stops what it
# started, whatever happens.
set -euo pipefail
program=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

# shellcheck source=xvfb-session.sh
source "$(dirname "$0")/xvfb-session.sh"
start_xvfb "$work"

# Under AddressSanitizer, strict string checks take libxkbcommon's bounded strndup of a key
# map name for an overrun; the bound is what keeps it safe, so those checks are off here.
ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}strict_string_checks=0" \
DISPLAY=$display QT_QPA_PLATFORM=xcb "$program" show "$work/layout.txt" >"$work/app.log" 2>&1 &
app_pid=$!
for _ in $(seq 1 300); do
  [ -s "$work/layout.txt" ] && break
  kill -0 "$app_pid" 2>/dev/null || { echo "the program ended early"; cat "$work/app.log"; exit 1; }
  sleep 0.1
done
[ -s "$work/layout.txt" ] || { echo "the program never showed its window"; cat "$work/app.log"; exit 1; }

import -display "$display" -window root "$work/screen.png"
"$program" check "$work/layout.txt" "$work/screen.png"
