// The journal's file: an SQLite database in WAL mode that any number of consoles append to, each
// in a session of its own, and that ba-journal reads.
//
// Times are microseconds since 1970-01-01 UTC. Every entry of every session is one row of
// `entry`, in the order it happened (its `seq`).
//
//   session(id, started_us, ended_us, port, settings, version)
//       ended_us is NULL while the console runs, and stays NULL when it was killed.
//   entry(seq, session, time_us, kind, code, cause, went_out, bytes, text, events, credits,
//         credit_value)
//       kind 'batch':       bytes = the batch as received, time_us = when it was handed over;
//                           events = what the console did while it handled it: its answers, escrow
//                           decisions and credits (JournalEvents.h); went_out = whether the
//                           answers went out (they go in one write), NULL when it had none;
//                           credits = how many credits the events hold, credit_value = the sum
//                           of their values, written with the batch's row; both NULL for a
//                           batch without credits (version 2)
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
//       kind 'gap':         what is missing before it: cause = 'dropped' (code = how many entries
//                           were dropped past the writer's memory bound, text = which) or
//                           'reopened' (text = why the file was begun anew)
//   entry_credits(session, credits, credit_value, time_us) WHERE credits IS NOT NULL
//       (version 2) the batches that hold credits, which a session's sums are read from alone,
//       and which of them a time range takes; a batch's credits themselves are read from its
//       events.
//
// Versions (PRAGMA user_version): 1, the tables session and entry; 2, entry's columns credits and
// credit_value with their index, filled from the batches' events when a file of version 1 is
// taken to 2. A new file is made with PRAGMA auto_vacuum=INCREMENTAL, so that a prune can give
// space back in short steps.
#pragma once

#include <cstdint>
#include <stdexcept>

struct sqlite3;

// PRAGMA application_id of a journal ("BAJN").
constexpr std::int32_t JournalApplicationId = 0x42414A4E;
// The newest version: the one PrepareJournalSchema leaves a file in, and the newest ba-journal
// reads.
constexpr std::int32_t JournalNewestVersion = 2;

// A file that PrepareJournalSchema leaves untouched because it is none of this program's to
// write: "file is not a journal", or "a journal of a newer version (3) than this program writes".
class EJournalRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Makes the file open on Db a journal of the newest version, ready for a writer: reads before it
// writes, so that another program's database or a newer journal is refused (EJournalRefused) and
// left as it was; keeps the file in WAL mode with synchronous FULL (a commit syncs the log).
// A new or empty file gets auto_vacuum=INCREMENTAL and the newest tables at once; an older
// journal is taken up one version at a time, each step in one BEGIN IMMEDIATE transaction that
// also raises its user_version, so that two consoles preparing the file at once do each step
// once. Another connection's lock is waited for up to BusyTimeoutMs (the busy timeout is set).
// Any other failure throws std::runtime_error with SQLite's message.
void PrepareJournalSchema(sqlite3* Db, int BusyTimeoutMs);

// The tables of version 1, made where they are missing: the start every later version is
// stepped up from.
extern const char* const JournalSchemaSql;
