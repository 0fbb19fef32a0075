#!/usr/bin/env bash
# Runs one Windows test program under wine for ctest, its output passed on through a file.
#
# Why: when wine's desktop process has closed (it does a second after the last window-owning
# process ends), the next program that makes a window starts it again, and it inherits that
# program's standard output and error. It lives on for as long as windows keep coming, a minute
# or more, and ctest, which reads a test's output until the pipe closes, would wait for it. A
# file that it keeps open holds up nobody.
set -uo pipefail
output=$(mktemp)
trap 'rm -f "$output"' EXIT
wine "$@" >"$output" 2>&1
status=$?
cat "$output"
exit "$status"
