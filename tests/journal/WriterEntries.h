// Entries and a session made in one line, for the writer's tests and the program they kill.
#pragma once

#include "Journal.h"

#include <cstdint>
#include <string>
#include <vector>

const TJournalSession TestSession{"/dev/ttyUSB0", "9600,n,8,1", "1.0"};

TJournalEntry BatchEntry(std::int64_t TimeUs, std::vector<std::uint8_t> Bytes);
TJournalEntry SentEntry(std::int64_t TimeUs, int Code, std::string Cause, bool WentOut,
                        int Position);
TJournalEntry CreditEntry(std::int64_t TimeUs, std::int32_t Count, int BillType, std::int32_t Value,
                          std::int64_t Total);
