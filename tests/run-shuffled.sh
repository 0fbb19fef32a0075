#!/usr/bin/env bash
# Runs every test executable of the build folder BUILD once, whole, in one process and in an order
# drawn from SEED (random unless BA_SHUFFLE_SEED gives one). ctest runs each case in a process of
# its own, so this is where state that one case leaves to the next shows. Twice as many programs
# as there are cores run at once, as test.sh runs its tests (BA_SHUFFLE_JOBS sets how many); each
# one's output is printed whole once it has ended.
#
#   tests/run-shuffled.sh BUILD
set -euo pipefail
build=$1
seed=${BA_SHUFFLE_SEED:-$((RANDOM % 99999 + 1))}
jobs=${BA_SHUFFLE_JOBS:-$((2 * $(nproc)))}
echo "run-shuffled: seed $seed (BA_SHUFFLE_SEED=$seed repeats this order)"
export QT_QPA_PLATFORM=offscreen QT_NO_GLIB=1
outputs=$(mktemp -d)
trap 'rm -rf "$outputs"' EXIT

# One program, its output kept in a file of its own and its outcome in another.
run_one() {
    local program=$1 name
    name=$(basename "$program")
    if "$program" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 \
        >"$outputs/$name.log" 2>&1; then
        echo passed >"$outputs/$name.status"
    else
        echo failed >"$outputs/$name.status"
    fi
}

# Prints, in the programs' order, the output of each one that has ended, once.
print_ended() {
    local program name
    for program in "$build"/bin/*_tests; do
        name=$(basename "$program")
        [[ -f $outputs/$name.status && ! -f $outputs/$name.shown ]] || continue
        echo "run-shuffled: $name $(<"$outputs/$name.status")"
        cat "$outputs/$name.log"
        touch "$outputs/$name.shown"
    done
}

for program in "$build"/bin/*_tests; do
    while (($(jobs -rp | wc -l) >= jobs)); do
        wait -n || true
        print_ended
    done
    run_one "$program" &
done
wait
print_ended

failed=()
for status in "$outputs"/*.status; do
    [[ $(<"$status") == passed ]] || failed+=("$(basename "$status" .status)")
done
if ((${#failed[@]})); then
    echo "run-shuffled: failed: ${failed[*]}" >&2
    exit 1
fi
