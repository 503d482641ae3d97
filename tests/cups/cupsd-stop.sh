#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Stops the tests' private CUPS scheduler of FIXTURE_DIR, if it runs. Only the process
# recorded in FIXTURE_DIR/cupsd.pid, and only when it is the scheduler of that folder.
# Usage: cupsd-stop.sh FIXTURE_DIR
set -uo pipefail
dir=$1
pidfile="$dir/cupsd.pid"
[ -f "$pidfile" ] || exit 0
pid=$(cat "$pidfile")
if [ -n "$pid" ] && [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' < "/proc/$pid/cmdline" | grep -qF "$dir/conf/cupsd.conf"; then
  kill -CONT "$pid" 2>/dev/null # a test may have left it stopped
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null
fi
rm -f "$pidfile" "$dir/run/cups.sock"
exit 0
