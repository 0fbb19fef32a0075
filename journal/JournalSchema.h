// The journal's file: an SQLite database in WAL mode that any number of consoles append to, each
// in a session of its own, and that ba-journal reads.
//
// Times are microseconds since 1970-01-01 UTC. Every entry of every session is one row of
// `entry`, in the order it happened (its `seq`); a credit also has a row of `credit`.
//
//   session(id, started_us, ended_us, port, settings, version)
//       ended_us is NULL while the console runs, and stays NULL when it was killed.
//   entry(seq, session, time_us, kind, code, cause, went_out, batch, position, bytes, text)
//       kind 'batch':       bytes = the batch as received, time_us = when it was handed over
//       kind 'sent':        code = the byte, cause = 'answer' | 'accept' | 'reject' | 'reset' |
//                           'toggle', went_out = 1 or 0; an answer names its batch (the batch
//                           entry's seq) and the position in it of the code it answers (-1: the
//                           escrow report held over from the batch before)
//       kind 'expired':     an escrow report whose type byte never came (its log line
//                           "Receive [0x81]")
//       kind 'decision':    code = the bill type, cause = 'accepted' | 'rejected' | 'held' |
//                           'refused' (its caption is no number) | 'operator accepted' |
//                           'operator rejected'
//       kind 'action':      cause = the button: 'Accept', 'Reject', 'RESET', 'Disable BA',
//                           'Enable BA', 'Enable', 'Readme', 'Clear Memo', 'Clear Credit';
//                           text = the lines Readme showed, each ended by CR LF
//       kind 'link':        cause = 'lost' | 'back'
//       kind 'message':     text = the message box's text
//   credit(entry, count, bill_type, value, total)
//       entry = the seq of its 'credit' entry; bill_type 0 when no bill had been reported
#pragma once

#include <cstdint>

// PRAGMA application_id of a journal ("BAJN"), and its schema's PRAGMA user_version.
constexpr std::int32_t JournalApplicationId = 0x42414A4E;
constexpr std::int32_t JournalSchemaVersion = 1;

// Creates the tables where they are missing.
extern const char* const JournalSchemaSql;
