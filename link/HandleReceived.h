// What the receiver hands to the window's thread: each batch of received bytes and the loss of
// the device. Both run on the window's thread, inside the receiver's hand-off.
#pragma once

#include <cstdint>

// Handles one batch of received bytes, in order.
void HandleReceived(const std::uint8_t* Buffer, int Count);

// The device stopped answering (it hung up, a poll or wait failed): the indicator shows "No Link"
// until the next batch, the escrow ends, and an escrow report still waiting for its type byte
// decides no bill.
void HandleLinkLost();
