// The console's journal: what the conversation tells its record, the operator's actions and the
// message boxes, each stamped with the time it happened and handed to the journal's writer,
// which keeps them on disk without the window's thread waiting for it.
#pragma once

#include "Conversation.h"

#include "vcl/Classes.h"

#include <memory>

class TJournal;
struct TJournalEntry;

class TConsoleJournal : public TConversationRecord {
public:
    // Starts a session in the journal at Path for the port named and set so. A journal that
    // cannot be opened or written is reported once, on standard error at once and in a message
    // box on the window's thread; the console goes on without it.
    TConsoleJournal(const String& Path, const String& Port, const String& Settings);
    // Writes what is still queued and ends the session.
    ~TConsoleJournal() override;

    // The operator clicked Button (its caption); Readme gives the lines it showed.
    void Action(const String& Button, const String& Shown = String());
    void Message(const String& Text);

    void Batch(const std::uint8_t* Bytes, int Count) override;
    void BatchHandled() override;
    void Sent(std::uint8_t Code, TSendCause Cause, int Position, bool WentOut) override;
    void HeldReportExpired() override;
    void Decision(int Position, int BillType, TDecision How) override;
    void Credit(int Position, std::int32_t Count, int BillType, std::int32_t Value,
                std::int64_t Total) override;
    void Link(bool Linked) override;

private:
    void Add(TJournalEntry&& Entry);
    void AddToBatch(const struct TBatchEvent& Event);

    std::unique_ptr<TJournal> FJournal;
    // The batch being handled: what happens meanwhile is packed into its entry.
    std::unique_ptr<TJournalEntry> FBatch;
};

// The journal that the lines of "comm.ini" after its third ask for: the first line whose key is
// "Journal" (any case), "Journal=PATH", PATH taken relative to the folder "comm.ini" is read from
// (the current one). Empty when no line asks for one.
String JournalPathOf(const TStrings& CommIni);
