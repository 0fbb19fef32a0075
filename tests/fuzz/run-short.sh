#!/usr/bin/env bash
# The short fuzzing run of the test suite: about 20 seconds over the checked-in corpus; what it
# finds is thrown away afterwards.
set -euo pipefail
found=$(mktemp -d)
trap 'rm -rf "$found"' EXIT
"$(dirname "$0")/fuzz.sh" "${BA_FUZZ_SECONDS:-20}" "$found"
