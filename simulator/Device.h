#pragma once

#include "DeviceOutput.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

struct DeviceTimeouts {
    Millis powerUpAnswer{2000};
    Millis escrowDecision{30000};
};

// The bill acceptor's behaviour on the line. Time is passed in, so the owner decides what "now"
// is; advance() must be called once nextDeadline() has come for the timeouts to take effect.
class Device {
public:
    Device(DeviceTimeouts timeouts, DeviceOutput& output);

    // Reports power-up (0x80, then 0x8F, each waiting for its 0x02), as after a reset.
    void powerUp(Clock::time_point now);
    // A bill of type 1 to 16 is put in. Refused, with a note, unless takingBills().
    void insertBill(int type, Clock::time_point now);
    // Sends a status report; one from 0x20 to 0x29 also ends an open escrow.
    void reportStatus(std::uint8_t status);
    void receive(std::uint8_t byte, Clock::time_point now);
    void advance(Clock::time_point now);

    std::optional<Clock::time_point> nextDeadline() const;
    bool takingBills() const { return enabled_ && phase_ == Phase::Idle; }
    bool poweringUp() const { return phase_ == Phase::PoweringUp; }
    bool holdsBill() const { return phase_ == Phase::Escrow; }

private:
    enum class Phase { Idle, PoweringUp, Escrow };

    void accept(Clock::time_point now);
    void reject();
    void setEnabled(bool enabled);
    void reportPowerUp(std::uint8_t report, Clock::time_point now);
    void nextPowerUpStep(Clock::time_point now);
    void returnBill(const std::string& why);
    void finishEscrow(const std::string& outcome);
    void refuseBill(int type, const std::string& why);
    void ignore(std::uint8_t byte, const std::string& why);
    std::string escrowBill() const;

    DeviceTimeouts timeouts_;
    DeviceOutput& output_;
    Phase phase_ = Phase::Idle;
    bool enabled_ = true;
    std::uint8_t powerUpReport_ = 0;
    int escrowType_ = 0;
    Clock::time_point deadline_{};
};
