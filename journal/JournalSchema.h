// The journal's file: an SQLite database in WAL mode that any number of consoles append to, each
// in a session of its own, and that ba-journal reads.
//
// Times are microseconds since 1970-01-01 UTC. Every entry of every session is one row of
// `entry`, in the order it happened (its `seq`).
//
//   session(id, started_us, ended_us, port, settings, version)
//       ended_us is NULL while the console runs, and stays NULL when it was killed.
//   entry(seq, session, time_us, kind, code, cause, went_out, bytes, text, events)
//       kind 'batch':       bytes = the batch as received, time_us = when it was handed over;
//                           events = what the console did while it handled it: its answers, escrow
//                           decisions and credits (JournalEvents.h); went_out = whether the
//                           answers went out (they go in one write), NULL when it had none
//       kind 'sent':        an operator's command's byte: code = the byte, cause = 'accept' |
//                           'reject' | 'reset' | 'toggle', went_out = 1 or 0
//       kind 'expired':     an escrow report whose type byte never came (its log line
//                           "Receive [0x81]"), when it expired between two batches
//       kind 'decision':    the operator's: code = the bill type, cause = 'operator accepted' |
//                           'operator rejected'
//       kind 'action':      cause = the button: 'Accept', 'Reject', 'RESET', 'Disable BA',
//                           'Enable BA', 'Enable', 'Readme', 'Clear Memo', 'Clear Credit';
//                           text = the lines Readme showed, each ended by CR LF
//       kind 'link':        cause = 'lost' | 'back'
//       kind 'message':     text = the message box's text
#pragma once

#include <cstdint>

// PRAGMA application_id of a journal ("BAJN"), and its schema's PRAGMA user_version.
constexpr std::int32_t JournalApplicationId = 0x42414A4E;
constexpr std::int32_t JournalSchemaVersion = 1;

// Creates the tables where they are missing.
extern const char* const JournalSchemaSql;
