#include "OutputQueue.h"

#include <sys/ioctl.h>
#include <termios.h>

#include <atomic>
#include <cerrno>

namespace {

class TermiosOutputQueue final : public OutputQueue {
public:
    bool queued(int fd, DWORD& count) override {
        int queued = 0;
        if (::ioctl(fd, TIOCOUTQ, &queued) != 0) {
            // A driver that does not count its output queue has nothing to wait for.
            if (errno != ENOTTY) {
                return false;
            }
            queued = 0;
        }
        count = static_cast<DWORD>(queued);
        return true;
    }

    bool flush(int fd) override { return ::tcflush(fd, TCOFLUSH) == 0; }
};

TermiosOutputQueue& TermiosQueue() {
    static TermiosOutputQueue queue;
    return queue;
}

// Writers on any thread read it; only a test, between its calls, changes it.
std::atomic<OutputQueue*>& Current() {
    static std::atomic<OutputQueue*> current{&TermiosQueue()};
    return current;
}

} // namespace

OutputQueue& CurrentOutputQueue() {
    return *Current().load();
}

ScopedOutputQueue::ScopedOutputQueue(OutputQueue& queue) : previous_(Current().exchange(&queue)) {}

ScopedOutputQueue::~ScopedOutputQueue() {
    Current().store(previous_);
}
