// What the console must do, worked out from the protocol's rules alone, without its code: the
// transaction state, the displays, the toggle's caption, the log, the bytes sent and the messages
// shown, event by event.
#pragma once

#include "FuzzEvents.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct BillSwitch {
    std::string Caption;
    std::optional<std::int32_t> Value; // none: the caption is no integer
    bool Checked = true;
};

// Everything about the console that can be compared with the model, apart from its log.
struct ConsoleView {
    std::int32_t EscrowActive = 0;
    std::int32_t DecisionPending = 0;
    std::int32_t BillValue = 0;
    std::int32_t CreditCount = 0;
    bool AcceptEnabled = false;
    bool RejectEnabled = false;
    std::string ToggleCaption = "Disable BA";
    std::int64_t CountShown = 0;  // DigitsPanel1
    std::int64_t EscrowShown = 0; // DigitsPanel2
    std::int64_t CreditShown = 0; // DigitsPanel3, the credit total
    bool LinkShown = false;       // the indicator reads "Linking Now" in green
    friend bool operator==(const ConsoleView&, const ConsoleView&) = default;
};

// What one event changed besides the view.
struct EventEffects {
    std::size_t UntouchedLines = 0; // the log's first lines that the event left as they were
    Bytes Sent;
    std::vector<std::string> Messages;
};

class ConsoleModel {
public:
    explicit ConsoleModel(std::vector<BillSwitch> Switches);

    EventEffects Apply(const Event& E);

    const ConsoleView& View() const { return FView; }
    const std::vector<std::string>& Log() const { return FLog; }

private:
    void Receive(const Bytes& Batch);
    void HandleCode(std::uint8_t Code);
    void DecideEscrow(std::uint8_t TypeByte);
    void Click(Command Button);
    void ShowReadme();
    void Send(std::uint8_t Code);
    void DisableDecision();

    ConsoleView FView;
    std::vector<BillSwitch> FSwitches;
    int FEscrowSetting = 0;
    bool FEscrowReportHeld = false;  // an 0x81 ended the last batch
    std::int64_t FReportedValue = 0; // the value of the bill last reported in escrow
    std::optional<std::string> FReadme;
    std::vector<std::string> FLog;
    EventEffects FEffects;
};
