#!/usr/bin/env bash
# The README's demo command for a machine without a display, `xvfb-run -a ./run.sh`, run as
# written: the console comes up on the simulator's link in demo/, a SIGTERM closes it as its close
# box does, and run.sh then stops the simulator and ends with 0.
#
#   check-run-example.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
cd "$source_dir"
grep -q '^xvfb-run -a ./run.sh' README.md || { echo "the README shows no xvfb-run -a ./run.sh" >&2; exit 1; }

log=$(mktemp)
trap 'rm -f "$log"' EXIT
xvfb-run -a ./run.sh >"$log" 2>&1 &
demo=$!

# Sleeps until the log shows the line $1, following the file as it grows (tail ends with this
# script), or until run.sh has ended; false then. The build may come first, hence the bound.
wait_for_log() {
    timeout 600 grep -q -m1 -F -- "$1" <(tail -n +1 -F --pid="$demo" "$log" 2>/dev/null)
}

# The simulator's power-up report and the console's answer to it: the console is up on the link.
wait_for_log "sent 0x80" || { echo "the simulator sent no power-up report" >&2; cat "$log" >&2; exit 1; }
wait_for_log "received 0x02" || { echo "no console answered the power-up" >&2; cat "$log" >&2; exit 1; }

# The console of this demo is the one that works in demo/.
console=""
for pid in $(pgrep -x ba-console || true); do
    [[ $(readlink "/proc/$pid/cwd" 2>/dev/null) == "$source_dir/demo" ]] && console=$pid
done
[[ -n $console ]] || { echo "run.sh started no console" >&2; cat "$log" >&2; exit 1; }
kill -TERM "$console"
status=0
wait "$demo" || status=$?
((status == 0)) || { echo "run.sh ended with $status" >&2; cat "$log" >&2; exit 1; }
if pgrep -f "$source_dir/demo/ba-sim.tty" >/dev/null; then
    echo "the simulator still runs" >&2
    exit 1
fi
echo "xvfb-run -a ./run.sh: the demo came up and ended with 0"
