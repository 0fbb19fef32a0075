// Shared pieces of the link tests: the batches that reached HandleReceived, and a window's thread
// to hand them to.
#pragma once

#include "PtyFixture.h"
#include "TransactionState.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Every batch handed to HandleReceived, in order (window's thread only).
extern std::vector<Bytes> ReceivedBatches;
// How often the receiver reported the device lost (window's thread only).
extern int LinkLosses;
// Runs inside HandleReceived, after the batch is recorded, when set.
extern std::function<void(const Bytes&)> OnBatch;

// How many receivers are running; each one frees itself when it ends.
extern std::atomic<int> LiveReceivers;

class LinkTest : public testing::Test {
protected:
    // Starts a receiver on PortHandle, as start-up does, and waits until it runs.
    void StartReceiver();
    // Closes the port and checks that the receiver ends and frees itself.
    void StopReceiver();

    void SetUp() override;
    void TearDown() override;

    // Serves the window's event loop, without busy waiting, until Done holds or the bound passes.
    bool ServeUntil(const std::function<bool()>& Done,
                    std::chrono::milliseconds Bound = std::chrono::seconds(10));
    // Serves the event loop for the given time.
    void Serve(std::chrono::milliseconds Time);

    int argc = 1;
    char name[10] = "link_test";
    char* argv[1] = {name};
    QCoreApplication app{argc, argv};
    PtyFixture device;
};
