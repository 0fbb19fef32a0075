#!/usr/bin/env bash
# Builds ba-console and opens it against ba-sim, the simulated bill acceptor, in demo/.
#
#   ./run.sh                 the console on your desktop, the simulator inserting random bills
#   xvfb-run -a ./run.sh     the same on a virtual display (nothing to see, but it runs)
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

scripts/install-deps
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target ba-console ba-sim

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "run.sh: no display to open the console on." >&2
    echo "        Run it from a desktop session, or on a virtual display: xvfb-run -a ./run.sh" >&2
    exit 1
fi

demo="$root/demo"
mkdir -p "$demo"
link="$demo/ba-sim.tty"

# The console takes line 2 and line 3 after their first five characters.
printf '[COMM]\r\nPort=%s\r\nMode=9600,n,8,1\r\n' "$link" >"$demo/comm.ini"
printf '%s\r\n' 1 2 5 10 20 50 100 200 500 1000 2000 5000 10000 20000 50000 100000 \
    >"$demo/BILLVALUE.TXT"
cat >"$demo/readme.txt" <<'TEXT'
ba-console demo
The simulated acceptor inserts a random bill every few seconds.
Bill types 1 and 2 are enabled; tick more switches to take more bills.
"Escrow" holds each bill for Accept or Reject; "No Escrow" takes it at once.
TEXT

"$root/build/bin/ba-sim" --link "$link" --demo </dev/null &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true' EXIT

for _ in $(seq 100); do
    [[ -e "$link" ]] && break
    sleep 0.05
done
[[ -e "$link" ]] || { echo "run.sh: the simulator did not start" >&2; exit 1; }

cd "$demo"
"$root/build/bin/ba-console"
