/*
 * Models the bill acceptor as three phases: idle, powering up and holding a bill in escrow.
 * Received bytes, inserted bills and elapsed deadlines move it between them, and each step reports
 * through output_ as bytes for the line or as notes. The two busy phases share deadline_, which
 * has no meaning while idle.
 */
#include "Device.h"

#include "DeviceCodes.h"

#include <stdexcept>

namespace {

std::string billName(int type) {
    return "bill " + std::to_string(type);
}

} // namespace

Device::Device(DeviceTimeouts timeouts, DeviceOutput& output)
    : timeouts_(timeouts), output_(output) {}

void Device::powerUp(Clock::time_point now) {
    // A held bill is sent back first, so its Returned byte goes out before the power-up report. A
    // call during power-up starts again from the first report.
    if (phase_ == Phase::Escrow)
        returnBill("returned: powering up");
    output_.note("powering up");
    enabled_ = true;
    phase_ = Phase::PoweringUp;
    reportPowerUp(code::PowerUpFirst, now);
}

void Device::insertBill(int type, Clock::time_point now) {
    if (!code::isBillType(type))
        throw std::invalid_argument("no bill type " + std::to_string(type));
    if (phase_ == Phase::PoweringUp)
        return refuseBill(type, "powering up");
    if (phase_ == Phase::Escrow)
        return refuseBill(type, escrowBill() + " is in escrow");
    if (!enabled_)
        return refuseBill(type, "disabled");
    phase_ = Phase::Escrow;
    escrowType_ = type;
    deadline_ = now + timeouts_.escrowDecision;
    output_.note(billName(type) + " inserted");
    output_.send(code::Escrow);
    output_.send(code::billTypeByte(type));
}

void Device::reportStatus(std::uint8_t status) {
    output_.send(status);
    // The status byte itself closes the escrow here; neither Credited nor Returned follows it.
    if (phase_ == Phase::Escrow && code::endsEscrow(status))
        finishEscrow("out of escrow: status " + code::text(status));
}

void Device::receive(std::uint8_t byte, Clock::time_point now) {
    switch (byte) {
    case code::Accept:
        return accept(now);
    case code::Reject:
        return reject();
    case code::Reset:
        output_.note("reset");
        return powerUp(now);
    case code::Disable:
        return setEnabled(false);
    case code::Enable:
        return setEnabled(true);
    default:
        return ignore(byte, "unknown code");
    }
}

void Device::advance(Clock::time_point now) {
    if (phase_ == Phase::Idle || now < deadline_)
        return;
    // A missing answer does not stop the power-up. With the default 2000 ms and prompt calls, the
    // first report at 0 s is followed by the second at 2 s and by idle at 4 s.
    if (phase_ == Phase::PoweringUp) {
        output_.note("no answer to " + code::text(powerUpReport_) + ", going on");
        return nextPowerUpStep(now);
    }
    returnBill("returned: no decision in time");
}

std::optional<Clock::time_point> Device::nextDeadline() const {
    if (phase_ == Phase::Idle)
        return std::nullopt;
    return deadline_;
}

void Device::accept(Clock::time_point now) {
    // The same Accept byte acknowledges a power-up report and, in escrow, has the bill stacked;
    // the phase decides which.
    if (phase_ == Phase::PoweringUp)
        return nextPowerUpStep(now);
    if (phase_ == Phase::Idle)
        return ignore(code::Accept, "nothing to acknowledge");
    output_.send(code::Credited);
    finishEscrow("stacked");
}

void Device::reject() {
    if (phase_ != Phase::Escrow)
        return ignore(code::Reject, "no bill in escrow");
    returnBill("returned");
}

void Device::setEnabled(bool enabled) {
    // The phase stays as it is: a bill already in escrow can still be accepted or returned after
    // Disable, and only later ones are refused.
    enabled_ = enabled;
    output_.note(enabled ? "enabled: taking bills" : "disabled: refusing bills");
}

void Device::reportPowerUp(std::uint8_t report, Clock::time_point now) {
    powerUpReport_ = report;
    deadline_ = now + timeouts_.powerUpAnswer;
    output_.send(report);
}

void Device::nextPowerUpStep(Clock::time_point now) {
    // The report last sent tells which step comes next: after the first comes the second, with a
    // new deadline, and after the second the device is idle.
    if (powerUpReport_ == code::PowerUpFirst)
        return reportPowerUp(code::PowerUpSecond, now);
    phase_ = Phase::Idle;
    output_.note("power-up done");
}

void Device::returnBill(const std::string& why) {
    output_.send(code::Returned);
    finishEscrow(why);
}

void Device::finishEscrow(const std::string& outcome) {
    // escrowType_ keeps its value after the phase changes, so the note can still name the bill.
    phase_ = Phase::Idle;
    output_.note(escrowBill() + " " + outcome);
}

void Device::refuseBill(int type, const std::string& why) {
    output_.note(billName(type) + " refused: " + why);
}

void Device::ignore(std::uint8_t byte, const std::string& why) {
    output_.note("ignored " + code::text(byte) + ": " + why);
}

std::string Device::escrowBill() const {
    return billName(escrowType_);
}
