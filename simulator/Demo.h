#pragma once

#include "Device.h"

#include <cstdint>
#include <random>

// Puts a bill of a random type in at a steady pace, whenever the device takes bills.
class Demo {
public:
    Demo(Clock::duration interval, std::uint32_t seed, Clock::time_point start);

    Clock::time_point nextDeadline() const { return due_; }
    // Once the deadline has come: a bill for the device if it takes one, and the next deadline.
    void advance(Device& device, Clock::time_point now);
    // Holds the next bill back: it comes an interval after now at the earliest.
    void postpone(Clock::time_point now) { due_ = now + interval_; }

private:
    Clock::duration interval_;
    std::mt19937 random_;
    std::uniform_int_distribution<int> billType_;
    Clock::time_point due_;
};
