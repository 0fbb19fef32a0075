#!/usr/bin/env bash
# Repeats a whole suite to show that it is steady: run after run, until the first that fails, whose
# output is printed and kept (BUILD/repeat/run-K.log); then the tally and the time of each run.
#
#   tests/repeat.sh wine N [BUILD [HOST]]  the wine suite (tests/windows/run-under-wine.sh BUILD
#                                          HOST; default build-windows and build) N times
#   tests/repeat.sh load N [BUILD]         the Linux suite (ctest in BUILD, default build, as many
#                                          tests at once as test.sh runs) N times, beside as many
#                                          spinning processes as there are cores (nproc), which are
#                                          stopped on the way out
set -euo pipefail

usage() {
    echo "usage: repeat.sh wine N [BUILD [HOST]] | repeat.sh load N [BUILD]" >&2
    exit 2
}
if (($# < 2)) || ! [[ $2 =~ ^[1-9][0-9]*$ ]]; then usage; fi
kind=$1
runs=$2
root=$(cd "$(dirname "$0")/.." && pwd)
cores=$(nproc)
case "$kind" in
wine)
    (($# <= 4)) || usage
    build=${3:-$root/build-windows}
    suite=("$root/tests/windows/run-under-wine.sh" "$build" "${4:-$root/build}")
    ;;
load)
    (($# <= 3)) || usage
    build=${3:-$root/build}
    suite=(ctest --test-dir "$build" --output-on-failure --no-tests=error -j $((2 * cores))
        --timeout 600)
    ;;
*) usage ;;
esac
logs=$build/repeat
mkdir -p "$logs"
rm -f "$logs"/run-*.log

# The spinners and a run under way (the whole process group of its own: ctest and its tests, or
# wine's) are stopped however the script ends; a signal ends it at once.
spinners=()
suite_pid=
stop() {
    if [[ -n $suite_pid ]]; then
        kill -TERM -- "-$suite_pid" 2>/dev/null || true
        wait "$suite_pid" 2>/dev/null || true
    fi
    ((${#spinners[@]} == 0)) || kill "${spinners[@]}" 2>/dev/null || true
}
trap stop EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
if [[ $kind == load ]]; then
    for ((i = 0; i < cores; i++)); do
        (while :; do :; done) &
        spinners+=($!)
    done
    echo "repeat: $cores spinning processes beside the suite"
fi

milliseconds() {
    local now=$EPOCHREALTIME
    echo $((10#${now//[.,]/} / 1000))
}

times=()
passed=0
for ((run = 1; run <= runs; run++)); do
    log=$logs/run-$run.log
    start=$(milliseconds)
    status=0
    # In the background, so that a signal is taken while the run goes on; in a session of its
    # own (setsid: the background job leads no group, so it is not forked), to be stopped whole.
    setsid "${suite[@]}" >"$log" 2>&1 </dev/null &
    suite_pid=$!
    wait "$suite_pid" || status=$?
    suite_pid=
    took=$(($(milliseconds) - start))
    times+=("$((took / 1000)).$((took % 1000 / 100)) s")
    if ((status != 0)); then
        cat "$log"
        echo "repeat: run $run of $runs failed (exit code $status) after ${times[-1]}; its output: $log"
        break
    fi
    passed=$((passed + 1))
    echo "repeat: run $run of $runs passed in ${times[-1]}"
done
list=$(printf '%s, ' "${times[@]}")
echo "repeat: $passed of $runs passed ($kind, each run in turn: ${list%, })"
((passed == runs))
