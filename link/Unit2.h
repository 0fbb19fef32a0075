// The receiver thread: it reads what the acceptor sends and hands it to the window's thread.
#pragma once

#include "vcl/Classes.h"

// Polls the port for received bytes, reads them in batches of at most 4999 and hands each batch to
// HandleReceived on the window's thread, waiting until it has been handled.
class RS232 : public TThread {
public:
    explicit RS232(bool CreateSuspended);
    ~RS232() override;

protected:
    void Execute() override;
};

// Has the receiver hand over, and so the window handle, every byte that has reached the port by
// now: the batch it is reading and what the driver holds. Called on the window's thread before
// an operator's command acts, so that the command is taken against everything already received;
// what is still on the wire cannot be known. Returns at once when no receiver runs, and gives up
// after a bound when the receiver does not answer (a port that is going away).
void HandOverReceived();

// A receiver is running: from the moment it begins to read until it has stopped for good (its port
// gone, the application ending), after which it hands nothing over any more.
bool ReceiverRunning();
