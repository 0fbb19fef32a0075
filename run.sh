#!/usr/bin/env bash
# Builds ba-console and opens it against ba-sim, the simulated bill acceptor, in demo/: the first
# bills are of the types the console takes, so that the operator can credit them at once.
#
#   ./run.sh                 the console on your desktop, the simulator inserting random bills
#   xvfb-run -a ./run.sh     the same on a virtual display (nothing to see, but it runs)
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

scripts/install-deps
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target ba-console ba-sim ba-journal

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "run.sh: no display to open the console on." >&2
    echo "        Run it from a desktop session, or on a virtual display: xvfb-run -a ./run.sh" >&2
    exit 1
fi

demo="$root/demo"
mkdir -p "$demo"
link="$demo/ba-sim.tty"

# The console takes line 2 and line 3 after their first five characters; a Journal= line after
# them keeps a journal of the session in demo/journal.db (read it with build/bin/ba-journal).
printf '[COMM]\r\nPort=%s\r\nMode=9600,n,8,1\r\nJournal=journal.db\r\n' "$link" >"$demo/comm.ini"
# Bill values that the five-digit escrow display shows whole.
printf '%s\r\n' 1 2 5 10 20 25 50 100 200 500 1000 2000 5000 10000 20000 50000 \
    >"$demo/BILLVALUE.TXT"
# The first bills are of types 1 and 2, the ones the console takes at start, one every 3 seconds
# once the console has answered the power-up; the demo's random bills follow.
cat >"$demo/first-bills.txt" <<'TEXT'
bill 1
wait 3000
bill 2
wait 3000
bill 1
wait 3000
bill 2
TEXT
cat >"$demo/readme.txt" <<'TEXT'
ba-console demo
The simulated acceptor puts in a bill of type 1 (value 1), then of type 2 (value 2), and
then a bill of a random type every few seconds.
Bill types 1 and 2 are enabled; tick more switches to take more bills.
"Escrow" holds each bill until you press Accept (credited) or Reject (returned);
"No Escrow" credits every bill of an enabled type at once.
TEXT

"$root/build/bin/ba-sim" --link "$link" --script "$demo/first-bills.txt" --demo 5 </dev/null &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true' EXIT

for _ in $(seq 100); do
    [[ -e "$link" ]] && break
    sleep 0.05
done
[[ -e "$link" ]] || { echo "run.sh: the simulator did not start" >&2; exit 1; }

cd "$demo"
"$root/build/bin/ba-console"
