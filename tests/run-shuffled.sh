#!/usr/bin/env bash
# Runs every test executable of the build folder BUILD once, whole, in one process and in an order
# drawn from SEED (random unless BA_SHUFFLE_SEED gives one). ctest runs each case in a process of
# its own, so this is where state that one case leaves to the next shows.
#
#   tests/run-shuffled.sh BUILD
set -euo pipefail
build=$1
seed=${BA_SHUFFLE_SEED:-$((RANDOM % 99999 + 1))}
echo "run-shuffled: seed $seed (BA_SHUFFLE_SEED=$seed repeats this order)"
export QT_QPA_PLATFORM=offscreen QT_NO_GLIB=1
failed=()
for program in "$build"/bin/*_tests; do
    echo "run-shuffled: $(basename "$program")"
    if ! "$program" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1; then
        failed+=("$(basename "$program")")
    fi
done
if ((${#failed[@]})); then
    echo "run-shuffled: failed: ${failed[*]}" >&2
    exit 1
fi
