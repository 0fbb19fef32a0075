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

# The console of this demo is the one that works in demo/.
console=""
for _ in $(seq 600); do
    for pid in $(pgrep -x ba-console || true); do
        [[ $(readlink "/proc/$pid/cwd" 2>/dev/null) == "$source_dir/demo" ]] && console=$pid
    done
    [[ -n $console ]] && break
    kill -0 "$demo" 2>/dev/null || break
    sleep 0.5
done
[[ -n $console ]] || { echo "run.sh started no console" >&2; cat "$log" >&2; exit 1; }

sleep 3 # the simulator's power-up and the first bills
grep -q "0x80" "$log" || { echo "the simulator sent no power-up report" >&2; cat "$log" >&2; exit 1; }
kill -TERM "$console"
status=0
wait "$demo" || status=$?
((status == 0)) || { echo "run.sh ended with $status" >&2; cat "$log" >&2; exit 1; }
if pgrep -f "$source_dir/demo/ba-sim.tty" >/dev/null; then
    echo "the simulator still runs" >&2
    exit 1
fi
echo "xvfb-run -a ./run.sh: the demo came up and ended with 0"
