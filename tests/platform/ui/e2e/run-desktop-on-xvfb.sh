#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Shows the desktop probe under a window manager (openbox) in an X server of its own and checks
# what the window manager was told: every frame on the work area, titles exactly as the program
# set them, and no resizing offered for a form that refuses every size. Stops what it started,
# whatever happens.
set -euo pipefail
program=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

# shellcheck source=xvfb-session.sh
source "$(dirname "$0")/xvfb-session.sh"
start_xvfb "$work"
export DISPLAY=$display

HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null || true; cleanup' EXIT
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "openbox did not start"; cat "$work/openbox.log"; exit 1; }

ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}strict_string_checks=0" \
QT_QPA_PLATFORM=xcb "$program" "$work/windows.txt" >"$work/app.log" 2>&1 &
app_pid=$!
for _ in $(seq 1 300); do
  [ -s "$work/windows.txt" ] && break
  kill -0 "$app_pid" 2>/dev/null || { echo "the program ended early"; cat "$work/app.log"; exit 1; }
  sleep 0.1
done
[ -s "$work/windows.txt" ] || { echo "the program never showed its windows"; cat "$work/app.log"; exit 1; }

failures=0
pass() { echo "ok: $1"; }
fail() {
  echo "FAILED: $1"
  failures=$((failures + 1))
}

# The work area's top-left corner (no panels under a bare openbox: the screen's corner).
read -r work_left work_top _ < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')

while read -r id caption; do
  # The window manager frames the window a moment after it maps.
  for _ in $(seq 1 100); do
    xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break
    sleep 0.1
  done
  read -r left right top _ < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  x=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')
  echo "$caption: client at $x,$y, frame extents left $left right $right top $top"
  what="$caption: the whole frame, title bar included, on the work area"
  if [ $((y - top)) -ge "$work_top" ] && [ $((x - left)) -ge "$work_left" ]; then pass "$what"; else fail "$what"; fi
  name=$(xprop -id "$id" -notype _NET_WM_NAME | sed 's/^_NET_WM_NAME = "//; s/"$//')
  what="$caption: the title as set (\"$name\")"
  if [ "$name" = "$caption" ]; then pass "$what"; else fail "$what"; fi
  hints=$(xprop -id "$id" WM_NORMAL_HINTS)
  min=$(echo "$hints" | sed -n 's/.*minimum size: //p')
  max=$(echo "$hints" | sed -n 's/.*maximum size: //p')
  if [ "$caption" = "大きさ固定" ]; then
    what="$caption: no resizing offered (minimum $min, maximum $max)"
    if [ -n "$min" ] && [ "$min" = "$max" ]; then pass "$what"; else fail "$what"; fi
  else
    what="$caption: resizing offered"
    if [ -z "$max" ] || [ "$min" != "$max" ]; then pass "$what"; else fail "$what"; fi
  fi
done <"$work/windows.txt"

import -display "$display" -window root "$work/screen.png" || true
[ "$failures" -eq 0 ]
