#!/usr/bin/env bash
# Runs the README's ba-sim examples as they are written there, in a home folder of their own:
# each command of the shell block, with the README's bills.txt, and `quit` typed on standard input
# once the simulator is up. Each must end with 0 and log what it was asked to do.
#
#   check-readme-examples.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
readme=$2/README.md

sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
export HOME=$sandbox/home
mkdir -p "$HOME" "$sandbox/work"
ln -s "$build" "$sandbox/work/build"
cd "$sandbox/work"

# The shell block and the text block that follow the heading "## ba-sim".
block() {
    awk -v fence="$1" '/^## ba-sim/ { inside = 1 } inside && $0 == fence { grab = 1; next }
        grab && /^```/ { exit } grab { print }' "$readme"
}
block '```text' >bills.txt
[[ -s bills.txt ]] || { echo "the README shows no bills.txt" >&2; exit 1; }

# Runs the command $1, its output into the file $2, and types `quit` once the simulator is up: when
# it has sent its first power-up report. A script's commands come before those typed, so its bills
# are put in first all the same; a command that reads nothing just ends. Its exit code.
run_example() {
    local line typed=""
    coproc example { timeout 30 bash -c "$1" 2>&1; }
    local pid=$example_PID out=${example[0]} in=${example[1]}
    while IFS= read -r line <&"$out"; do
        printf '%s\n' "$line" >>"$2"
        if [[ -z $typed && $line == *"sent 0x80"* ]]; then
            echo quit >&"$in" 2>/dev/null || true
            typed=yes
        fi
    done
    wait "$pid"
}

ran=0
while IFS= read -r line; do
    command=${line%%#*}
    [[ -n ${command// /} ]] || continue
    log=$sandbox/log.$ran
    : >"$log"
    status=0
    run_example "$command" "$log" || status=$?
    ((status == 0)) || {
        echo "README example failed ($status): $command" >&2
        cat "$log" >&2
        exit 1
    }
    if [[ $command == *--script* ]] && ! grep -q "0x81" "$log"; then
        echo "README example put in no bill: $command" >&2
        cat "$log" >&2
        exit 1
    fi
    ran=$((ran + 1))
done < <(block '```sh')
((ran >= 3)) || { echo "only $ran README examples found" >&2; exit 1; }
echo "$ran README examples ran"
