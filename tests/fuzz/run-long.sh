#!/usr/bin/env bash
# A long fuzzing run: tests/fuzz/run-long.sh [SECONDS [libFuzzer options...]], one hour by
# default, e.g. `tests/fuzz/run-long.sh 7200 -jobs=4 -workers=4`. The inputs it finds stay in
# build-fuzz/found/ and are used again by the next long run.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/tests/fuzz/fuzz.sh" "${1:-3600}" "$root/build-fuzz/found" "${@:2}"
