#!/usr/bin/env bash
# The short fuzzing run of the test suite: about 20 seconds (BA_FUZZ_SECONDS) over the checked-in
# corpus; the inputs it finds are thrown away afterwards, a failing one is kept (see fuzz.sh).
#
#   tests/fuzz/run-short.sh FUZZ_BUILD    a build made with -DBA_FUZZ=ON: the calling build
set -euo pipefail
export BA_FUZZ_BUILD=$1
found=$(mktemp -d)
trap 'rm -rf "$found"' EXIT
"$(dirname "$0")/fuzz.sh" "${BA_FUZZ_SECONDS:-20}" "$found"
