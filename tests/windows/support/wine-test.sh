#!/usr/bin/env bash
# Runs one Windows test program under wine for ctest, its output passed on through a file.
#
# Why: when wine's desktop process has closed (it does a second after the last window-owning
# process ends), the next program that makes a window starts it again, and it inherits that
# program's standard output and error. It lives on for as long as windows keep coming, a minute
# or more, and ctest, which reads a test's output until the pipe closes, would wait for it. A
# file that it keeps open holds up nobody.
#
# A program that fails says so here too, with its exit status, even when it printed nothing.
set -uo pipefail
output=$(mktemp) || exit 1
trap 'rm -f "$output"' EXIT
wine "$@" >"$output" 2>&1
status=$?
cat "$output"
if ((status != 0)); then
    printed="after printing what is above"
    [[ -s $output ]] || printed="having printed nothing"
    echo "wine-test: wine $* ended with exit status $status, $printed"
fi
exit "$status"
