#!/usr/bin/env bash
# Builds the console and its benchmarks in Release (in build-bench/) and runs them: reply latency
# (on a quiet line, inside a trickle, and the first and last answer of a full batch), throughput
# (in-process and at the wire), how long the operator's actions hold the window's thread, processor
# time per code at the wire, what a journal adds to the processor time and the memory, memory as
# the log reaches its cap and goes far past it, idle cost beside a back-to-back poller, and
# start-up. Prints one table; each benchmark's own messages go to build-bench/bench-logs/. Takes
# about six minutes. A figure that misses its target shows NO in
# the table; run.sh fails only when a benchmark cannot measure or finds a code unanswered or
# unlogged.
#
#   bench/run.sh              every benchmark
#   bench/run.sh latency idle only the ones named (latency, batch, handling, stall, wire, cost,
#                             journal, memory, idle, startup)
#   BA_BENCH_BUILD=DIR bench/run.sh ...
#                             builds in DIR instead of build-bench/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BA_BENCH_BUILD:-"$root/build-bench"}
bin="$build/bin"

"$root/scripts/install-deps"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target ba_benchmarks >/dev/null

declare -A programs=(
    [latency]=bench_reply_latency
    [batch]=bench_batch_replies
    [handling]=bench_handling_throughput
    [stall]=bench_action_stall
    [wire]=bench_wire_throughput
    [cost]=bench_wire_cost
    [journal]=bench_journal_cost
    [memory]=bench_memory
    [idle]=bench_idle_cost
    [startup]=bench_startup
)
order=(latency batch handling stall wire cost journal memory idle startup)
(($#)) && order=("$@")

logs="$build/bench-logs"
mkdir -p "$logs"
rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
failed=0
for name in "${order[@]}"; do
    program=${programs[$name]:-}
    [[ -n "$program" ]] || { echo "run.sh: no benchmark named $name" >&2; exit 2; }
    echo "run.sh: $program ..." >&2
    if ! QT_QPA_PLATFORM=offscreen "$bin/$program" >>"$rows" 2>"$logs/$name.log"; then
        echo "run.sh: $program could not measure, or found a code unanswered or unlogged;" \
            "see $logs/$name.log" >&2
        failed=1
    fi
done

# One table, columns lined up.
{
    printf 'Measure\tFigure\tReference\tRatio\tTarget\tMet\n'
    cat "$rows"
} | awk -F'\t' '
    { for (i = 1; i <= NF; ++i) { cell[NR, i] = $i; if (length($i) > width[i]) width[i] = length($i) } }
    NF > columns { columns = NF }
    END {
        for (r = 1; r <= NR; ++r) {
            line = ""
            for (i = 1; i <= columns; ++i)
                line = line (i > 1 ? " | " : "") sprintf("%-" width[i] "s", cell[r, i])
            print line
            if (r == 1) {
                line = ""
                for (i = 1; i <= columns; ++i) {
                    dashes = sprintf("%" width[i] "s", ""); gsub(/ /, "-", dashes)
                    line = line (i > 1 ? "-|-" : "") dashes
                }
                print line
            }
        }
    }'
exit "$failed"
