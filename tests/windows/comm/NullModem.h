// The two COM ports that null_modem.py wired together for this run, opened as the link opens a
// port, with settings that carry every byte value unchanged.
#pragma once

#include "comm/Comm.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

// The ports' names from BA_NULL_MODEM ("COM10 COM11"), none when the run has no null modem.
std::optional<std::pair<std::string, std::string>> NullModemPorts();

HANDLE OpenPort(const std::string& name);

// Both ends of the cable open, 9600 8N1 without flow control, reads bounded by a total timeout
// (so that a fault fails a test instead of hanging it). Skipped without a null modem.
class NullModemTest : public ::testing::Test {
protected:
    static constexpr DWORD kReadBoundMs = 5000;

    void SetUp() override;
    void TearDown() override;

    // Reads from `port` until `count` bytes came or a read ended with none.
    std::string ReadUpTo(HANDLE port, std::size_t count);

    std::string FNames[2];
    HANDLE FA = INVALID_HANDLE_VALUE;
    HANDLE FB = INVALID_HANDLE_VALUE;
};
