#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Clicks through the dialog faces in an X server of its own, as a user would (xdotool), and
# checks what the program's component holds afterwards. Stops what it started, whatever
# happens.
# Usage: run-dialogs-on-xvfb.sh PROGRAM WORK
set -euo pipefail
program=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

# shellcheck source=xvfb-session.sh
source "$(dirname "$0")/xvfb-session.sh"
start_xvfb "$work"
export DISPLAY=$display

failures=0

# The centre of a named control of the open dialog, as the program last wrote it.
at() {
  local xy
  xy=$(awk -v n="$1" '$1 == n { print $2, $3 }' "$work/layout.txt")
  [ -n "$xy" ] || { echo "no control $1 in the dialog" >&2; return 1; }
  echo "$xy"
}

# run SCENARIO NAME ACTIONS... -- EXPECTED-LINES...
# An action is "wheel CONTROL" (one step of the mouse wheel down over it: the next item of a
# list) or "click CONTROL".
run() {
  local scenario=$1 name=$2
  shift 2
  local actions=() expected=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do actions+=("$1"); shift; done
  shift
  expected=("$@")
  rm -f "$work/layout.txt" "$work/result.txt"
  ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}strict_string_checks=0" \
  QT_QPA_PLATFORM=xcb "$program" "$scenario" "$work" >"$work/$name.log" 2>&1 &
  app_pid=$!
  for _ in $(seq 1 300); do
    [ -s "$work/layout.txt" ] && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$work/layout.txt" ]; then
    echo "FAIL $name: the dialog never showed"; cat "$work/$name.log"; failures=$((failures + 1)); return
  fi
  sleep 0.3
  local action
  for action in "${actions[@]}"; do
    local verb=${action%% *} control=${action#* } xy
    xy=$(at "$control") || { failures=$((failures + 1)); return; }
    # shellcheck disable=SC2086
    xdotool mousemove $xy
    sleep 0.2
    case $verb in
      wheel) xdotool click 5 ;;
      click) xdotool click 1 ;;
    esac
    sleep 0.5
  done
  for _ in $(seq 1 200); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$app_pid" 2>/dev/null; then
    echo "FAIL $name: the dialog did not close"; failures=$((failures + 1))
    kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=; return
  fi
  wait "$app_pid" || true
  app_pid=
  local line ok=1
  for line in "${expected[@]}"; do
    grep -qxF -- "$line" "$work/result.txt" 2>/dev/null || { echo "FAIL $name: expected $line"; ok=0; }
  done
  if [ $ok -eq 1 ]; then echo "ok   $name"; else
    echo "--- result"; cat "$work/result.txt" 2>/dev/null || true; echo "--- log"; cat "$work/$name.log"
    failures=$((failures + 1))
  fi
}

# The printer-setup dialog: another printer and paper, landscape, OK; then Cancel.
run setup setup-ok "wheel printers" "wheel papers" "click landscape" "click ok" -- \
  accepted=1 events=11 "printer=Label Printer" "dsPrinter=Label Printer" paper=Label bin=Roll \
  orientation=landscape printerChanges=0
run setup setup-cancel "wheel printers" "wheel papers" "click cancel" -- \
  accepted=0 events=11 "printer=Office Laser" paper=A4 bin=Auto orientation=portrait printerChanges=0
# The driver's settings dialog: another paper and bin, OK; then Cancel.
run driver driver-ok "wheel papers" "wheel bins" "click ok" -- \
  accepted=1 dialogClose=1 "printer=Office Laser" paper=A5 bin=Manual
run driver driver-cancel "wheel papers" "click cancel" -- \
  accepted=0 dialogClose=2 "printer=Office Laser" paper=A4 bin=Auto
# The print dialog: another printer, OK; then Cancel.
run print print-ok "wheel printers" "click ok" -- \
  accepted=1 "printer=Label Printer" "component=Label Printer"
run print print-cancel "wheel printers" "click cancel" -- \
  accepted=0 "printer=Office Laser" "component=Office Laser"

[ $failures -eq 0 ] || { echo "$failures scenario(s) failed"; exit 1; }
