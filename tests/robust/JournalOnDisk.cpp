/*
 * Counts what a journal holds by walking the reader's callbacks, and polls with a fresh reader for
 * each look until a condition holds or 20 s pass.
 */
#include "JournalOnDisk.h"

#include "ReaderError.h"

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

std::size_t CreditsIn(const TJournalReader& Journal) {
    std::size_t count = 0;
    Journal.Credits({}, [&](const TJournalCredit&) { ++count; });
    return count;
}

std::size_t HandledBytesIn(const TJournalReader& Journal) {
    std::size_t count = 0;
    Journal.LogUnits(std::nullopt, [&](const TJournalLogUnit& Unit) {
        // Other kinds of entry add nothing: batches of 3 and 2 bytes with a send between them give
        // 5.
        if (Unit.Entry.Kind == TJournalEntry::TKind::Batch)
            count += Unit.Entry.Bytes.size();
    });
    return count;
}

namespace {

bool JournalHolds(const std::filesystem::path& Path,
                  const std::function<bool(const TJournalReader&)>& Holds) {
    try {
        return Holds(TJournalReader(Path.string()));
    } catch (const EJournalReadError&) {
        // A read error means "not yet", so the wait goes on; other exceptions reach the test.
        return false;
    }
}

} // namespace

bool WaitUntilTheJournal(const std::filesystem::path& Path,
                         const std::function<bool(const TJournalReader&)>& Holds) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!JournalHolds(Path, Holds)) {
        // Tested only after a failed look, so the journal is looked at least once.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}
