#!/usr/bin/env bash
# Sixteen consoles on one journal for a minute, a batch a millisecond and a credit a second each:
# every credit recorded, every session ended, every credit on disk within 100 ms of its Add. The
# same case as ctest's JournalSharingTest (10 s there), run longer; not part of ctest. The file is
# in memory (/dev/shm) unless --on-disk puts it under the temporary folder ($TMPDIR), where the
# disk's syncs, shared with every other program, count too.
#
#   tests/journal/sharing-minute.sh [--on-disk] [BUILD_FOLDER [CONSOLES [SECONDS]]]  (build 16 60)
set -euo pipefail
cd "$(dirname "$0")/../.."
if [[ "${1:-}" == --on-disk ]]; then
    export BA_JOURNAL_SHARING_ON_DISK=1
    shift
fi
build="${1:-build}"
BA_JOURNAL_SHARING_WRITERS="${2:-16}" BA_JOURNAL_SHARING_SECONDS="${3:-60}" \
    exec "$build/bin/journal_writer_tests" \
    --gtest_filter='JournalSharingTest.SixteenConsolesOnOneFileGetEveryCreditOnDiskWithin100ms'
