// Work that would hold the window's thread too long, done on a thread of its own, whose result the
// window's thread takes over once it is done.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

// Tells work on another thread whether its result is still wanted: new work started drops the work
// started before it, and so do Drop and the end of the TLatestWork. Start, Drop and the end on the
// window's thread; Wanted on any thread, and on the window's thread it holds until the window's
// thread itself drops the work.
class TLatestWork {
public:
    class TTicket {
    public:
        bool Wanted() const { return FLatest->load() == FNumber; }

    private:
        friend class TLatestWork;
        TTicket(std::shared_ptr<std::atomic<std::uint64_t>> Latest, std::uint64_t Number)
            : FLatest(std::move(Latest)), FNumber(Number) {}

        std::shared_ptr<std::atomic<std::uint64_t>> FLatest;
        std::uint64_t FNumber;
    };

    TLatestWork() = default;
    ~TLatestWork() { Drop(); }
    TLatestWork(const TLatestWork&) = delete;
    TLatestWork& operator=(const TLatestWork&) = delete;

    TTicket Start() { return TTicket(FLatest, ++*FLatest); }
    void Drop() { ++*FLatest; }

private:
    std::shared_ptr<std::atomic<std::uint64_t>> FLatest =
        std::make_shared<std::atomic<std::uint64_t>>(0);
};

// Runs Work on a thread of its own, then hands Done to the window's thread as TThread::Queue hands
// a call over: in order with the other hand-offs, not at all once the application is ending, and
// an exception leaving Done is shown the platform's way. Work must not throw. What they capture is
// let go of on either thread. Call on the window's thread, with the application object made.
void RunOffTheWindowThread(std::function<void()> Work, std::function<void()> Done);
// The work started so whose Done has not run yet: none once nothing more is on its way to the
// window's thread. Work whose Done is dropped as the application ends stays counted. Call on the
// window's thread.
int WorkOnItsWay();
