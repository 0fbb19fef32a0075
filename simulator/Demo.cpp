/*
 * Inserts randomly drawn bills at intervals; the seed fixes the sequence of draws.
 */
#include "Demo.h"

#include "DeviceCodes.h"

Demo::Demo(Clock::duration interval, std::uint32_t seed, Clock::time_point start)
    : interval_(interval), random_(seed), billType_(code::FirstBillType, code::LastBillType),
      due_(start + interval) {}

void Demo::advance(Device& device, Clock::time_point now) {
    if (now < due_)
        return;
    if (device.takingBills())
        device.insertBill(billType_(random_), now);
    // Counted from now, so a late call causes no burst of bills; a turn the device could not take
    // is skipped.
    due_ = now + interval_;
}
