/*
 * Gives a new journal its two tables and the index that finds one session's entries in order.
 */
#include "JournalSchema.h"

// Both integer primary keys are SQLite rowids, so an insert that leaves them out gets a number.
const char* const JournalSchemaSql = R"sql(
CREATE TABLE IF NOT EXISTS session(
    id INTEGER PRIMARY KEY,
    started_us INTEGER NOT NULL,
    ended_us INTEGER,
    port TEXT NOT NULL,
    settings TEXT NOT NULL,
    version TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS entry(
    seq INTEGER PRIMARY KEY,
    session INTEGER NOT NULL REFERENCES session(id),
    time_us INTEGER NOT NULL,
    kind TEXT NOT NULL,
    code INTEGER,
    cause TEXT,
    went_out INTEGER,
    bytes BLOB,
    text TEXT,
    events BLOB
);
CREATE INDEX IF NOT EXISTS entry_by_session ON entry(session, seq);
)sql";
