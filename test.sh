#!/usr/bin/env bash
# Builds ba-console and runs every test with ctest.
#
#   ./test.sh                              plain build in build/
#   ./test.sh --sanitize=address,undefined ASan + UBSan build in build-asan/ (clang, with the fuzzer)
#   ./test.sh --sanitize=thread            TSan build in build-tsan/
#   ./test.sh --werror ...                 warnings in the project's own code stop the build
#   ./test.sh ... -- -L comm               extra arguments after -- go to ctest (-L: an area's label)
set -euo pipefail
cd "$(dirname "$0")"

sanitize=""
werror=OFF
ctest_args=()
while (($#)); do
    case "$1" in
    --sanitize=*) sanitize="${1#--sanitize=}" ;;
    --sanitize) sanitize="address,undefined" ;;
    --werror) werror=ON ;;
    --) shift; ctest_args=("$@"); break ;;
    *) echo "test.sh: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done

scripts/install-deps

case "$sanitize" in
"") build=build ;;
thread) build=build-tsan ;;
address,undefined | undefined,address | address) build=build-asan ;;
*) echo "test.sh: --sanitize takes address,undefined or thread" >&2; exit 2 ;;
esac
# Qt is not instrumented: what its own code does through the sanitizer's interceptors is not taken
# for races; a report stops the program, so that one in a child that ends with _exit fails too.
[[ $sanitize != thread ]] || export TSAN_OPTIONS="ignore_noninstrumented_modules=1:halt_on_error=1${TSAN_OPTIONS:+:$TSAN_OPTIONS}"

jobs=$(nproc)
benchmarks=ON
[[ -z $sanitize ]] || benchmarks=OFF # a sanitizer build runs no benchmark
# The ASan+UBSan build is clang's, with the libFuzzer target in it: its short fuzzing run needs no
# build of its own, and the project is compiled by both compilers.
compiler=()
[[ $build != build-asan ]] || compiler=(-DCMAKE_CXX_COMPILER=clang++ -DBA_FUZZ=ON)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBA_SANITIZE="$sanitize" \
    -DBA_WERROR="$werror" -DBA_BENCHMARKS="$benchmarks" "${compiler[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
# Most tests wait on a device, a timer or a child process, so twice as many run as there are
# cores (on two cores the plain suite takes 32 s instead of 53). A selection that matches no test
# is an error, not a silent success.
ctest --test-dir "$build" --output-on-failure --no-tests=error -j $((2 * jobs)) --timeout 600 \
    "${ctest_args[@]}"
