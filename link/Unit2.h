// The receiver thread and the handling of what it receives.
#pragma once

#include "vcl/Classes.h"

#include <cstdint>

// Polls the port for received bytes, reads them in batches of at most 4999 and hands each batch to
// HandleReceived on the window's thread, waiting until it has been handled.
class RS232 : public TThread {
public:
    explicit RS232(bool CreateSuspended);
    ~RS232() override;

protected:
    void Execute() override;
};

// Handles one batch of received bytes, in order, on the window's thread.
void HandleReceived(const std::uint8_t* Buffer, int Count);

// The device stopped answering (it hung up, a poll failed, a send failed): the indicator shows
// "No Link" until the next batch, and an escrow report still waiting for its type byte decides no
// bill. Runs on the window's thread.
void HandleLinkLost();

// Sends Code to the acceptor and logs it; a send that fails is handled as a lost link.
void SendToAcceptor(std::uint8_t Code);
