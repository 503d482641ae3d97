#!/usr/bin/env bash
# Starts an X server of its own on a free display, shows the test program there, takes a
# screenshot of the whole screen and lets the program check its pixels. Stops what it
# started, whatever happens.
set -euo pipefail
program=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# -displayfd: the server takes the first free display and writes its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
display=":$(tr -d '[:space:]' <"$work/display")"
[ "$display" != ":" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
echo "X server on $display"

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
