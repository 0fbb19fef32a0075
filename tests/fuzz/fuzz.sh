#!/usr/bin/env bash
# Builds handling_fuzzer with clang in BA_FUZZ_BUILD (build-fuzz/ by default; configured on first
# use, incremental after) and runs it for SECONDS over the checked-in corpus, keeping the new inputs
# it finds in FOUND.
#
#   tests/fuzz/fuzz.sh SECONDS FOUND [libFuzzer options...]
#
# A failing input is kept in the fuzz build's crashes/. Exits 77 (a skipped test) when clang cannot
# build fuzzers on this machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="${BA_FUZZ_BUILD:-$root/build-fuzz}"
seconds=$1
found=$2
shift 2

if ! command -v clang++ >/dev/null; then
    echo "fuzz: skipped: clang++ is not installed (scripts/install-deps installs it)"
    exit 77
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" \
    2>"$probe/errors"; then
    cat "$probe/errors"
    echo "fuzz: skipped: clang++ cannot link libFuzzer (is libclang-rt-14-dev installed?)"
    exit 77
fi

# One build at a time: the suite's short run and a long run may start together.
mkdir -p "$build"
(
    flock 9
    if [[ ! -f "$build/CMakeCache.txt" ]]; then
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_CXX_COMPILER=clang++ -DBA_FUZZ=ON >/dev/null
    fi
    cmake --build "$build" --target handling_fuzzer -j "$(nproc)"
) 9>"$build/.build-lock"

mkdir -p "$found" "$build/crashes"
cd "$build" # where libFuzzer writes its logs
# A smaller quarantine of freed memory than AddressSanitizer's 256 MB keeps long runs within the
# memory limit; freed blocks are still poisoned. The suppressions' path is quoted: the sanitizers'
# options end at a blank.
if ! QT_QPA_PLATFORM=offscreen QT_NO_GLIB=1 \
    ASAN_OPTIONS="quarantine_size_mb=64${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
    LSAN_OPTIONS="suppressions=\"$root/tests/fuzz/lsan.supp\"" "$build/bin/handling_fuzzer" \
    -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/" "$@" "$found" "$root/tests/fuzz/corpus"; then
    echo "fuzz: the failing input is in $build/crashes/; once the fault is fixed, copy it into"
    echo "      tests/fuzz/corpus/ under a name that says what it shows"
    exit 1
fi
