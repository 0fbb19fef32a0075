// Codes written to the console as fast as the pseudo-terminal takes them, while its answers are
// read back and counted.
#pragma once

#include "CodeStream.h"
#include "PtyFixture.h"

struct StreamOutcome {
    double Seconds = 0;         // from the first byte written to the last answer read
    std::size_t Answers = 0;    // bytes read back
    bool AllAccepts = false;    // every one of them 0x02
    bool WrittenInFull = false; // the device could write the whole stream
};

// Returns once every answer the codes call for has come, or no answer has come for a while.
StreamOutcome StreamCodes(PtyFixture& Device, const Bytes& Codes);

struct FedOutcome {
    Bytes Answers;
    double Seconds = 0; // from the first byte written to the last answer read
};

// Writes the codes as fast as the device takes them and returns every answer, once the whole
// stream is written and the console has sent nothing for half a second. Throws
// std::runtime_error when the console stops reading.
FedOutcome FeedCodes(PtyFixture& Device, const Bytes& Codes);
