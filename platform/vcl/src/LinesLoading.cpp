#include "LinesLoading.h"

#include "LoadedLines.h"

#include <exception>
#include <memory>
#include <utility>

namespace {

// A file this small is read and split on the window's thread at once: a few milliseconds at most.
constexpr std::uintmax_t ReadAtOnce = 64 << 10;

} // namespace

// What the thread reads, and what it got.
struct TLinesLoading::TJob {
    TJob(TTextFile File, std::size_t MaxBytes, bool WithText)
        : File(std::move(File)), MaxBytes(MaxBytes), WithText(WithText) {}

    void Run(const TLatestWork::TTicket& Ticket) {
        try {
            Loaded = LoadLines(File, MaxBytes, WithText, [&Ticket] { return Ticket.Wanted(); });
        } catch (...) {
            Failure = std::current_exception();
        }
    }

    TTextFile File;
    const std::size_t MaxBytes;
    const bool WithText;
    TLoadedLines Loaded;
    std::exception_ptr Failure;
};

void TLinesLoading::Load(const String& FileName, TLoaded Loaded) {
    TTextFile file(FileName);
    if (file.Size() > ReadAtOnce) {
        Start(std::move(file), std::move(Loaded));
        return;
    }
    TLoadedLines loaded = LoadLines(file, FMaxBytes, Loaded != nullptr, [] { return true; });
    Drop();
    FView.Adopt(std::move(loaded.Lines), FView.AddedSoFar());
    if (Loaded)
        Loaded(loaded.Text);
}

void TLinesLoading::Drop() {
    if (!FPending)
        return;
    FPending = false;
    FWork.Drop();
    if (const TLoaded loaded = std::exchange(FLoaded, nullptr))
        loaded(String());
}

void TLinesLoading::Start(TTextFile File, TLoaded Loaded) {
    Drop();
    auto job = std::make_shared<TJob>(std::move(File), FMaxBytes, Loaded != nullptr);
    const TLatestWork::TTicket ticket = FWork.Start();
    FPending = true;
    FLoaded = std::move(Loaded);
    FSince = FView.AddedSoFar();
    // Wanted on the window's thread: this object is still there, and the load is its latest.
    RunOffTheWindowThread([job, ticket] { job->Run(ticket); },
                          [this, job, ticket] {
                              if (ticket.Wanted())
                                  Finish(*job);
                          });
}

void TLinesLoading::Finish(TJob& Job) {
    FPending = false;
    const TLoaded loaded = std::exchange(FLoaded, nullptr);
    if (Job.Failure) {
        if (loaded)
            loaded(String());
        std::rethrow_exception(Job.Failure); // shown as the hand-off's exception
    }
    FView.Adopt(std::move(Job.Loaded.Lines), FSince);
    if (loaded)
        loaded(Job.Loaded.Text);
}
