/*
 * Turns the adjustable system clock into microseconds since its 1970 epoch.
 */
#include "JournalEntry.h"

#include <chrono>

std::int64_t JournalNowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}
