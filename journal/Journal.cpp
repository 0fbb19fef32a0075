#include "Journal.h"

#include "JournalQueue.h"
#include "JournalWriterFile.h"

#include <algorithm>
#include <thread>

namespace {

// How long an entry may wait in an open transaction: at most one commit (and one sync of the log)
// in this time, however many entries come; a credit waits less, well within its 100 ms, so that a
// stream of credits is synced a few times a second rather than once each.
constexpr auto CommitDelay = std::chrono::milliseconds(250);
// How long a statement waits for another console's transaction before the journal fails.
constexpr int BusyTimeoutMs = 3000;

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
    void Run();
    void WriteUntilClosed(TJournalWriterFile& File);

    const std::string FPath;
    const TJournalSession FSession;
    const TNotify FNotify;
    const std::int64_t FStartedUs;
    TJournalQueue FQueue;
    std::thread FThread; // last: it starts once everything it uses is there
};

void TJournal::TWriter::Run() {
    try {
        TJournalWriterFile File(FPath, BusyTimeoutMs);
        File.BeginSession(FStartedUs, FSession);
        FQueue.Committed(1);
        WriteUntilClosed(File);
        File.EndSession(JournalNowUs());
    } catch (const std::exception& Failure) {
        if (FNotify)
            FNotify(
                {.Kind = TJournalNotice::TKind::Failing, .Path = FPath, .Reason = Failure.what()});
        FQueue.Fail();
    }
}

// Writes what comes into one transaction, committed at once when a Flush() waits, CreditDelay
// after a credit came, else CommitDelay after the transaction began.
void TJournal::TWriter::WriteUntilClosed(TJournalWriterFile& File) {
    std::vector<TJournalEntry> Taken;
    std::optional<TJournalQueue::TClock::time_point> CommitBy;
    std::uint64_t Written = 0;
    for (;;) {
        const TJournalQueue::TTaken Asked = FQueue.Take(Taken, CommitBy);
        if (!Taken.empty() && !CommitBy) {
            File.Begin();
            CommitBy = TJournalQueue::TClock::now() + CommitDelay;
        }
        if (CommitBy && Asked.Credit)
            CommitBy =
                std::min(*CommitBy, TJournalQueue::TClock::now() + TJournalQueue::CreditDelay);
        for (const TJournalEntry& Entry : Taken)
            File.Write(Entry);
        Written += Taken.size();
        Taken.clear();
        if (CommitBy &&
            (Asked.Flushed || Asked.Closing || TJournalQueue::TClock::now() >= *CommitBy)) {
            File.Commit();
            FQueue.Committed(Written);
            Written = 0;
            CommitBy.reset();
        }
        if (Asked.Closing)
            return;
    }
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
