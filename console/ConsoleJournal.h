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
    // Starts a session in the journal at Path for the port named and set so. What the writer
    // tells of the file (it cannot be written, it is written again, entries were dropped past
    // the memory bound, it was begun anew) goes to standard error at once and into a message box
    // on the window's thread.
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
                std::int64_t Total, bool OpenBill) override;
    void Link(bool Linked) override;

private:
    void Add(TJournalEntry&& Entry);
    void AddToBatch(const struct TBatchEvent& Event);

    std::unique_ptr<TJournal> FJournal;
    // The batch being handled: what happens meanwhile is packed into its entry.
    std::unique_ptr<TJournalEntry> FBatch;
};
