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

ran=0
while IFS= read -r line; do
    command=${line%%#*}
    [[ -n ${command// /} ]] || continue
    log=$sandbox/log.$ran
    # `quit` comes after the power-up (up to 2 s for each of its reports) and the script's bills;
    # a command that reads nothing leaves the writer to a closed pipe, which is no failure.
    status=0
    { sleep 6; echo quit; } 2>/dev/null | timeout 30 bash -c "$command" 2>"$log" || status=${PIPESTATUS[1]}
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
