#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the preview window's end-to-end program under Wayland compositors of its own, with Qt's
# wayland platform and no X display for the program:
# - weston's headless backend: the window, its commands and the compositor's screenshots;
#   that backend has no seat (no keyboard, no pointer), so no program there has a clipboard;
# - weston's X11 backend on a private Xvfb: a seat, so also the clipboard copies, pasted by
#   another Wayland program, and the screen copy.
# Each compositor gets a private runtime folder and socket. Stops what it started, whatever
# happens.
set -euo pipefail
program=$1
paste=$2
work=$3
rm -rf "$work"
mkdir -p "$work"

pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null || true; done' EXIT

# start_weston NAME ARGS...: a compositor on socket NAME, runtime folder $work/NAME.
start_weston() {
  local name=$1
  shift
  mkdir -p "$work/$name/runtime" "$work/$name/pdf"
  chmod 700 "$work/$name/runtime"
  # No animations: a window fading in would show the page grey in a screenshot.
  printf '[shell]\nanimation=none\nstartup-animation=none\nclose-animation=none\nfocus-animation=none\n' \
    >"$work/$name/weston.ini"
  XDG_RUNTIME_DIR=$work/$name/runtime weston "$@" --config="$work/$name/weston.ini" --use-pixman --debug \
    --socket="$name" --width=1280 --height=800 --idle-time=0 >"$work/$name/weston.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 100); do
    [ -S "$work/$name/runtime/$name" ] && return 0
    sleep 0.1
  done
  echo "weston ($name) did not start"
  cat "$work/$name/weston.log"
  return 1
}

# run_program NAME [no-seat]: the program on compositor NAME.
run_program() {
  local name=$1
  shift
  echo "--- $name"
  env -u DISPLAY XDG_RUNTIME_DIR="$work/$name/runtime" WAYLAND_DISPLAY="$name" QT_QPA_PLATFORM=wayland \
    QVPREV_PRINTERS= QVPREV_PDF_DIR="$work/$name/pdf" CUPS_SERVER=/nonexistent \
    timeout 120 "$program" "$work/$name" "$paste" "$@"
}

status=0
start_weston headless --backend=headless-backend.so
run_program headless no-seat || status=1

# Xvfb on a free display for the X11 backend's output window (and its seat).
Xvfb -displayfd 3 -screen 0 1300x820x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
DISPLAY=":$(tr -d '[:space:]' <"$work/display")" start_weston nested --backend=x11-backend.so
run_program nested || status=1
exit $status
