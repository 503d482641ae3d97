# SPDX-License-Identifier: MIT
# Sourced by the end-to-end scripts: an X server of their own on a free display, and the
# program they start on it, both stopped when the script ends, whatever happens.
# After `start_xvfb WORK`: $display names the server; $app_pid is for the script to set.
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

start_xvfb() {
  local work=$1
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
}
