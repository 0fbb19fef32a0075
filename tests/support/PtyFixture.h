// A pseudo-terminal that plays the serial device in tests.
//
// The test holds the master side and speaks as the device: what it writes, the program under
// test reads from SlavePath(), and what the program writes there the test reads back. HangUp()
// closes the master, which is what unplugging a USB serial adapter looks like to the program:
// its poll() reports POLLHUP, its reads return 0 and its writes fail with EIO.
//
// The fixture keeps a descriptor of the slave side open itself, so the tty stays alive (and
// raw) while the program opens and closes it: without one, a master read fails with EIO
// whenever no slave is open. It never reads from that descriptor, so it takes no bytes away
// from the program.
//
// Setup failures throw std::runtime_error, which GoogleTest reports against the test.
#pragma once

#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Whether two line settings are the same: flags, control characters and speeds.
bool SameLineSettings(const termios& A, const termios& B);

class PtyFixture {
public:
    PtyFixture();
    ~PtyFixture();
    PtyFixture(const PtyFixture&) = delete;
    PtyFixture& operator=(const PtyFixture&) = delete;

    // The device path the program opens, e.g. "/dev/pts/3".
    const std::string& SlavePath() const { return slavePath_; }

    // Sends bytes as the device, all in one write where the queue allows; throws when the
    // program takes none of them for 10 s.
    void Write(const std::vector<std::uint8_t>& bytes);

    // Returns once the bytes written so far have reached the program's side of the line, where
    // they wait to be read or have been read already: the kernel hands them over a moment after
    // the write, and a poll on that side finishes the hand-over before it answers.
    void WaitUntilDelivered();

    // Waits until the program has read every byte written, or `timeout` has passed; false then.
    bool WaitUntilRead(std::chrono::milliseconds timeout) const;

    // Bytes the program sent: waits until `count` have arrived or `timeout` has passed, and
    // returns what came (fewer than `count` only on timeout).
    std::vector<std::uint8_t> ReadExactly(std::size_t count, std::chrono::milliseconds timeout);

    // Waits up to `timeout` for the first byte the program sends, then returns every byte that
    // is queued at that moment; empty when nothing came.
    std::vector<std::uint8_t> ReadAvailable(std::chrono::milliseconds timeout);

    // The line settings the program gave the slave side (speed, CSIZE and so on).
    termios LineSettings() const;
    // Gives the line the settings of a terminal that a shell reads (canonical, echoing, 9600
    // baud), as a port may be found; returns them.
    termios MakeShellLike();

    // Unplugs the device: closes the master and the fixture's own slave descriptor. Reads
    // return nothing afterwards, and Write throws.
    void HangUp();

    bool HungUp() const { return master_ < 0; }

private:
    // Waits for a master event; false on timeout.
    bool WaitFor(short events, std::chrono::steady_clock::time_point deadline) const;
    // Appends what is queued, up to `limit` bytes; false when the master cannot be read.
    bool ReadQueued(std::vector<std::uint8_t>& into, std::size_t limit) const;

    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};
