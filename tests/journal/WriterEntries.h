// Entries, their packed events and a session made in one line, for the writer's tests and the
// program they kill.
#pragma once

#include "Journal.h"
#include "JournalEvents.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

const TJournalSession TestSession{"/dev/ttyUSB0", "9600,n,8,1", "1.0"};

std::vector<std::uint8_t> Packed(std::initializer_list<TBatchEvent> Events);
TBatchEvent AnswerEvent(int Position, std::uint8_t Byte);
TBatchEvent DecisionEvent(int Position, std::uint8_t BillType, TBatchEvent::THow How);
TBatchEvent CreditEvent(int Position, std::uint8_t BillType, std::int32_t Count, std::int32_t Value,
                        std::int64_t Total);

TJournalEntry BatchEntry(std::int64_t TimeUs, std::vector<std::uint8_t> Bytes,
                         std::vector<std::uint8_t> Events = {}, bool HoldsCredit = false);
// A batch whose only event is Credit, which it holds.
TJournalEntry CreditBatch(std::int64_t TimeUs, std::vector<std::uint8_t> Bytes,
                          const TBatchEvent& Credit);
// A batch that had answers; WentOut tells whether they went out.
TJournalEntry AnsweredBatch(TJournalEntry Batch, bool WentOut);
TJournalEntry SentEntry(std::int64_t TimeUs, int Code, std::string Cause, bool WentOut);
