// The conversation with the acceptor as the main window runs it: the window's switches are its
// inputs, the log and the port its outputs, and the window shows its view after every event.
#pragma once

#include "Conversation.h"

#include <array>
#include <cstdint>
#include <functional>

class TForm1;
class TTimer;

class TWindowConversation : private TBillSwitches, private TConversationOutput {
public:
    explicit TWindowConversation(TForm1& Form);

    TConversation& State() { return FConversation; }
    // Since the window was made: the bytes of the batches it has handled (and shown), and the
    // bytes of its sends that went out.
    std::uint64_t BytesHandled() const { return FBytesHandled; }
    std::uint64_t BytesSent() const { return FBytesSent; }

    // A batch from the receiver.
    void Received(const std::uint8_t* Buffer, int Count);
    // The receiver lost the device.
    void DeviceLost();
    // An operator's command: it acts once every byte already received has been handled.
    void Act(const std::function<void(TConversation&)>& Command);
    // Has every byte already received handled now: before the port closes, before a switch's
    // change counts.
    void HandleReceivedFirst();
    // Clear Credit: it acts on the window alone, so nothing needs handing over first.
    void ClearCredit();
    // Starts the conversation afresh, as the window starts, and shows it whole.
    void Restart();
    // Takes the switches and the escrow setting as they stand, and from now on each change of
    // theirs once the bytes already received have been handled: a bill reported before the
    // operator's click is decided by the switches as they were when the report came. Called as
    // the window is made, before any byte is received.
    void WatchSwitches();

private:
    bool BillEnabled(int BillType) const override;
    String BillCaption(int BillType) const override;
    bool AcceptsAtOnce() const override;
    void SwitchChanged();
    void TakeSwitches();

    void Log(const TLastingLine& Line) override;
    bool Send(const std::uint8_t* Bytes, std::size_t Count) override;
    void RefuseBillValue(const EConvertError& Error) override;
    void Note(const String& Text) override;

    // Puts the conversation's view on the window, changing only what changed, and sets the
    // timer for the conversation's next deadline.
    void Show();
    void ShowView(const TConversationView& View, bool Whole);
    void ScheduleDeadline();
    void DeadlineReached();

    // The switches and the escrow setting as the conversation reads them.
    struct TSwitches {
        std::array<bool, 16> Enabled{};
        bool AcceptsAtOnce = false;
    };

    TForm1& FForm;
    TSwitches FSwitches;
    TConversation FConversation;
    TConversationView FShown;
    TTimer* FDeadlineTimer;
    std::optional<TTime> FScheduled;
    bool FActing = false; // the batches handed over now belong to an operator's command
    std::uint64_t FBytesHandled = 0;
    std::uint64_t FBytesSent = 0;
};
