#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the tests' private CUPS scheduler: configuration, spool, logs and a Unix socket in
# FIXTURE_DIR, no network, and queues whose jobs land in files:
#   qvprev-laser  (the default) our PPD tests/cups/qvprev-laser.ppd: eight papers, two input
#                 slots, 300 and 600 dpi, duplex, colour; output in FIXTURE_DIR/out/qvprev-laser
#   qvprev-pdf    the generic PDF printer of cups-filters; output in FIXTURE_DIR/out/qvprev-pdf
#   qvprev-closed the laser's PPD on a queue that rejects jobs
#   qvprev-roll   our PPD tests/cups/qvprev-roll.ppd: three papers and any custom size from
#                 50 x 50 mm to 420 x 1200 mm; output in FIXTURE_DIR/out/qvprev-roll
#   qvprev-broken the laser's PPD on a device that cannot write its output
#   qvprev-raster our PPD tests/cups/qvprev-raster.ppd: A4 without margins, 300 dpi, grey; the
#                 scheduler's filters rasterise each job; output in FIXTURE_DIR/out/qvprev-raster
# A scheduler left over from an interrupted run is stopped first.
# Usage: cupsd-start.sh FIXTURE_DIR SOURCE_DIR
set -euo pipefail
dir=$1
src=$2
here=$(dirname "$0")

bash "$here/cupsd-stop.sh" "$dir"

rm -rf "$dir"
mkdir -p "$dir"/{conf,bin/backend,spool,cache,state,tmp,log,run,home,out/qvprev-laser,out/qvprev-pdf,out/qvprev-closed,out/qvprev-roll,out/qvprev-raster}
for sub in filter daemon cgi-bin driver notifier monitor; do
  [ -e "/usr/lib/cups/$sub" ] && ln -s "/usr/lib/cups/$sub" "$dir/bin/$sub"
done
install -m 0755 "$src/tests/cups/qvprev-capture" "$dir/bin/backend/qvprev-capture"

if [ "$(id -u)" -eq 0 ]; then
  user=lp
  group=lp
  # The scheduler refuses to run its filters as root; lp needs its working folders.
  chown lp:lp "$dir"/{spool,cache,state,tmp,log,out/qvprev-laser,out/qvprev-pdf,out/qvprev-closed,out/qvprev-roll,out/qvprev-raster}
  chmod 0755 "$dir" "$dir/out"
  chmod 0700 "$dir/run" # only root reaches the socket
else
  user=$(id -un)
  group=$(id -gn)
fi

cat > "$dir/conf/cupsd.conf" <<CONF
Listen $dir/run/cups.sock
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
LogLevel info
MaxLogSize 0
PreserveJobHistory Yes
PreserveJobFiles No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

cat > "$dir/conf/cups-files.conf" <<CONF
User $user
Group $group
SystemGroup $( [ "$(id -u)" -eq 0 ] && echo lpadmin || echo "$group" )
ServerRoot $dir/conf
ServerBin $dir/bin
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
CONF

export CUPS_SERVER="$dir/run/cups.sock"
setsid cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" </dev/null >>"$dir/log/cupsd.out" 2>&1 &
echo $! > "$dir/cupsd.pid"

fail() {
  echo "cupsd-start: $*" >&2
  cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
  bash "$here/cupsd-stop.sh" "$dir"
  exit 1
}

# Ready when it answers; 10 seconds at most.
for _ in $(seq 100); do
  kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null || fail "the scheduler exited"
  if lpstat -r 2>/dev/null | grep -q "scheduler is running"; then
    ready=1
    break
  fi
  sleep 0.1
done
[ -n "${ready:-}" ] || fail "the scheduler did not answer within 10 seconds"

# A job whose filters or backend fail is aborted: the queue goes on with the other tests' jobs
# (the scheduler's default stops the queue, and every later job would wait in vain).
policy=(-o printer-error-policy=abort-job)
lpadmin -p qvprev-laser -E -v "qvprev-capture:$dir/out/qvprev-laser" -P "$src/tests/cups/qvprev-laser.ppd" \
  -D "qvprev test laser" "${policy[@]}" 2>/dev/null || fail "cannot add qvprev-laser"
lpadmin -p qvprev-pdf -E -v "qvprev-capture:$dir/out/qvprev-pdf" \
  -P /usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd -D "qvprev test PDF" "${policy[@]}" 2>/dev/null \
  || fail "cannot add qvprev-pdf"
lpadmin -p qvprev-closed -v "qvprev-capture:$dir/out/qvprev-closed" -P "$src/tests/cups/qvprev-laser.ppd" \
  -D "qvprev test closed" "${policy[@]}" 2>/dev/null || fail "cannot add qvprev-closed"
cupsreject -r "closed for the tests" qvprev-closed || fail "cannot close qvprev-closed"
lpadmin -p qvprev-roll -E -v "qvprev-capture:$dir/out/qvprev-roll" -P "$src/tests/cups/qvprev-roll.ppd" \
  -D "qvprev test custom sizes" "${policy[@]}" 2>/dev/null || fail "cannot add qvprev-roll"
# A queue whose device cannot take the job: its capture folder does not exist.
lpadmin -p qvprev-broken -E -v "qvprev-capture:$dir/out/qvprev-broken/missing" -P "$src/tests/cups/qvprev-laser.ppd" \
  -D "qvprev test broken device" "${policy[@]}" 2>/dev/null || fail "cannot add qvprev-broken"
lpadmin -p qvprev-raster -E -v "qvprev-capture:$dir/out/qvprev-raster" -P "$src/tests/cups/qvprev-raster.ppd" \
  -D "qvprev test raster" "${policy[@]}" 2>/dev/null || fail "cannot add qvprev-raster"
lpadmin -d qvprev-laser || fail "cannot make qvprev-laser the default"
lpstat -p -d
