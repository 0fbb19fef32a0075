#include "Journal.h"

#include "JournalQueue.h"
#include "JournalWriterFile.h"

#include <algorithm>
#include <thread>

namespace {

using TClock = TJournalQueue::TClock;
using namespace std::chrono_literals;

// The wait before the first retry of a file that could not be written, doubled at every failure
// up to the longest; a file that is no journal is looked at again at the longest only.
constexpr std::chrono::milliseconds FirstRetry{10};
constexpr std::chrono::milliseconds LongestRetry{1000};
// A busy file is told only once it has been busy this long: a shorter wait is the consoles that
// share a file taking turns, or a short transaction of ba-journal.
constexpr auto BusyToldAfter = 1s;
// How long the journal's end goes on trying to write what is left before it gives up, and how
// often it tries meanwhile at least, so that a lock let go within the bound is used.
constexpr auto EndBound = 2s;
constexpr auto EndRetry = 100ms;
// How often what the log holds is copied into the database, so that the file alone holds all
// but the last minute's entries.
constexpr auto CheckpointEvery = 60s;
// What one transaction takes at most, so that the write lock is held for milliseconds even while
// a backlog is written.
constexpr std::size_t MostEntries = 2000;
constexpr std::size_t MostBytes = 1024 * 1024;

std::string DroppedText(const TJournalDropped& Dropped) {
    return std::to_string(Dropped.Entries) +
           " entries dropped past the memory bound: " + std::to_string(Dropped.Batches) +
           " batches, " + std::to_string(Dropped.Entries - Dropped.Batches) + " other entries, " +
           std::to_string(Dropped.Credits) + " credits";
}

} // namespace

class TJournal::TWriter {
public:
    TWriter(std::string Path, TJournalSession Session, TNotify Notify)
        : FPath(std::move(Path)), FSession(std::move(Session)), FNotify(std::move(Notify)),
          FStartedUs(JournalNowUs()), FThread([this] { Run(); }) {}
    ~TWriter() {
        FQueue.Close();
        FThread.join();
    }

    TJournalQueue& Queue() { return FQueue; }

private:
    // Why the file cannot be written now, and when to try again.
    struct TFailing {
        TJournalFailure::TKind Kind = TJournalFailure::TKind::Other;
        std::string Reason;
        TClock::time_point Since;
        std::chrono::milliseconds BackOff{0};
        TClock::time_point RetryAt;
        bool Told = false;
    };

    void Run();
    void Finish();
    bool Attempt(bool Ending);
    TJournalWriterFile& Opened();
    void EndMovedSession() noexcept;
    void WriteQueued(TJournalWriterFile& File);
    bool WriteTransaction(TJournalWriterFile& File);
    void Failed(const TJournalFailure& Failure);
    void Recovered(std::uint64_t Kept);
    void TellDrop();
    void CheckpointIfDue();
    TClock::time_point NextWake() const;
    void Notify(const TJournalNotice& Notice) const;

    const std::string FPath;
    const TJournalSession FSession;
    const TNotify FNotify;
    const std::int64_t FStartedUs;
    TJournalQueue FQueue;
    std::unique_ptr<TJournalWriterFile> FFile;
    bool FFirstSessionBegun = false;
    // Why the file was begun anew, for the gap entry that comes first in it.
    std::optional<std::string> FReopenedGap;
    std::optional<TFailing> FFailing;
    std::vector<TJournalEntry> FTaken;
    TClock::time_point FNextCheckpoint;
    std::thread FThread; // last: it starts once everything it uses is there
};

// The file is opened and the session begun at once, so that a file that cannot be written is told
// at the start; then entries are written as they fall due, a failed write tried again as it falls
// due, and the file's log checkpointed every minute.
void TJournal::TWriter::Run() {
    Attempt(false);
    for (;;) {
        const TJournalQueue::TWake Wake = FQueue.Wait(NextWake(), FFailing.has_value());
        TellDrop();
        if (Wake.Closing)
            return Finish();
        if (Wake.Due || (FFailing && TClock::now() >= FFailing->RetryAt))
            Attempt(false);
        CheckpointIfDue();
    }
}

TClock::time_point TJournal::TWriter::NextWake() const {
    TClock::time_point Wake = FFile ? FNextCheckpoint : TClock::time_point::max();
    return FFailing ? std::min(Wake, FFailing->RetryAt) : Wake;
}

// What is queued and the session's end, tried again within EndBound; a file that refuses to be a
// journal is not waited for.
void TJournal::TWriter::Finish() {
    const TClock::time_point GiveUpAt = TClock::now() + EndBound;
    while (!Attempt(true)) {
        if (FFailing->Kind == TJournalFailure::TKind::Refused || TClock::now() >= GiveUpAt) {
            if (FQueue.Kept() > 0 || (FFile && FFile->SessionBegun()))
                Notify({.Kind = TJournalNotice::TKind::Abandoned,
                        .Path = FPath,
                        .Reason = FFailing->Reason,
                        .Dropped = FQueue.Kept(),
                        .Credits = FQueue.KeptCredits()});
            return;
        }
        std::this_thread::sleep_until(
            std::min({FFailing->RetryAt, TClock::now() + EndRetry, GiveUpAt}));
    }
    FFile->Checkpoint();
}

// Writes what is queued (and, Ending, the session's end); whether it could.
bool TJournal::TWriter::Attempt(bool Ending) {
    const std::uint64_t Kept = FQueue.Kept();
    try {
        TJournalWriterFile& File = Opened();
        WriteQueued(File);
        if (Ending)
            File.EndSession(JournalNowUs());
    } catch (const TJournalFailure& Failure) {
        Failed(Failure);
        return false;
    } catch (const std::exception& Failure) { // not SQLite's (no memory, say): a delay as well
        Failed(TJournalFailure(TJournalFailure::TKind::Other, Failure.what()));
        return false;
    }
    if (FFailing)
        Recovered(Kept);
    return true;
}

// The file at the path, open with a session begun in it: opened anew when the one open was
// deleted, replaced or moved away.
TJournalWriterFile& TJournal::TWriter::Opened() {
    if (FFile) {
        if (std::optional<std::string> Why = FFile->Moved()) {
            // Let go before the path is opened again, so that the old file's log is not taken
            // for the new one's.
            EndMovedSession();
            FFile->LeaveMoved();
            FFile.reset();
            FReopenedGap = std::move(Why);
        }
    }
    if (!FFile) {
        FFile = std::make_unique<TJournalWriterFile>(FPath);
        FNextCheckpoint = TClock::now() + CheckpointEvery;
    }
    if (!FFile->SessionBegun()) {
        FFile->BeginSession(FFirstSessionBegun ? JournalNowUs() : FStartedUs, FSession);
        if (!FFirstSessionBegun)
            FQueue.SessionBegun();
        FFirstSessionBegun = true;
        if (FReopenedGap)
            Notify(
                {.Kind = TJournalNotice::TKind::Reopened, .Path = FPath, .Reason = *FReopenedGap});
    }
    return *FFile;
}

// The session in the file that went ends there; a file that cannot take it is left without.
void TJournal::TWriter::EndMovedSession() noexcept {
    try {
        FFile->EndSession(JournalNowUs());
    } catch (const TJournalFailure&) {
    }
}

void TJournal::TWriter::WriteQueued(TJournalWriterFile& File) {
    while ((FReopenedGap || FQueue.HasWork()) && WriteTransaction(File)) {
    }
}

// One transaction, begun right before its inserts and committed right after: the gaps owed, then
// what is queued, up to MostEntries and MostBytes. A credit that came while the write lock was
// waited for is in it. What could not be written goes back to the queue. Whether entries are left
// over.
bool TJournal::TWriter::WriteTransaction(TJournalWriterFile& File) {
    File.Begin();
    std::optional<TJournalDropped> Dropped;
    bool More = false;
    try {
        if (FReopenedGap)
            File.WriteGap(JournalNowUs(), "reopened", std::nullopt, *FReopenedGap);
        Dropped = FQueue.TakeDropped();
        if (Dropped)
            File.WriteGap(Dropped->FirstTimeUs, "dropped",
                          static_cast<std::int64_t>(Dropped->Entries), DroppedText(*Dropped));
        More = FQueue.Take(FTaken, MostEntries, MostBytes);
        for (const TJournalEntry& Entry : FTaken)
            File.Write(Entry);
        File.Commit();
    } catch (...) {
        File.Rollback();
        FQueue.PutBack(FTaken);
        if (Dropped)
            FQueue.GiveBackDropped(*Dropped);
        throw;
    }
    FReopenedGap.reset();
    FQueue.Committed(FTaken);
    return More;
}

void TJournal::TWriter::Failed(const TJournalFailure& Failure) {
    const TClock::time_point Now = TClock::now();
    if (!FFailing)
        FFailing = TFailing{.Kind = Failure.Kind(),
                            .Reason = Failure.what(),
                            .Since = Now,
                            .BackOff = FirstRetry,
                            .RetryAt = Now,
                            .Told = false};
    else
        FFailing->BackOff = std::min(FFailing->BackOff * 2, LongestRetry);
    if (Failure.Kind() == TJournalFailure::TKind::Refused)
        FFailing->BackOff = LongestRetry;
    FFailing->Kind = Failure.Kind();
    FFailing->Reason = Failure.what();
    FFailing->RetryAt = Now + FFailing->BackOff;
    const bool Tell =
        Failure.Kind() != TJournalFailure::TKind::Busy || Now - FFailing->Since >= BusyToldAfter;
    if (FFailing->Told || !Tell)
        return;
    FFailing->Told = true;
    FQueue.SetFailing(true);
    Notify({.Kind = TJournalNotice::TKind::Failing,
            .Path = FPath,
            .Reason = FFailing->Reason,
            .Kept = FQueue.Kept()});
}

void TJournal::TWriter::Recovered(std::uint64_t Kept) {
    if (FFailing->Told) {
        FQueue.SetFailing(false);
        Notify(
            {.Kind = TJournalNotice::TKind::Recovered, .Path = FPath, .Reason = {}, .Kept = Kept});
    }
    FFailing.reset();
}

void TJournal::TWriter::TellDrop() {
    if (const std::optional<TJournalDropped> Dropped = FQueue.DropToTell())
        Notify({.Kind = TJournalNotice::TKind::Dropped,
                .Path = FPath,
                .Reason = DroppedText(*Dropped),
                .Kept = FQueue.Kept(),
                .Dropped = Dropped->Entries,
                .Credits = Dropped->Credits});
}

// Outside any transaction and without waiting for anyone; a file not open waits for the next.
void TJournal::TWriter::CheckpointIfDue() {
    if (!FFile || TClock::now() < FNextCheckpoint)
        return;
    FFile->Checkpoint();
    FNextCheckpoint = TClock::now() + CheckpointEvery;
}

void TJournal::TWriter::Notify(const TJournalNotice& Notice) const {
    if (FNotify)
        FNotify(Notice);
}

TJournal::TJournal(std::string Path, TJournalSession Session, TNotify Notify)
    : FWriter(std::make_unique<TWriter>(std::move(Path), std::move(Session), std::move(Notify))) {}

TJournal::~TJournal() = default;

void TJournal::Add(TJournalEntry Entry) {
    FWriter->Queue().Add(std::move(Entry));
}

void TJournal::Flush() {
    FWriter->Queue().Flush();
}
