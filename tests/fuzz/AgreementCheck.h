// Compares the real console with the model after each event and at the end of an input: the
// flags hold only 0 or 1, and the two agree on the transaction state, the buttons, the displays,
// the log, the bytes sent and the messages shown. A disagreement is reported on standard error
// and aborts, so that libFuzzer keeps the input.
#pragma once

#include "ConsoleModel.h"
#include "ConsoleUnderTest.h"
#include "FuzzEvents.h"

#include <string>
#include <vector>

class AgreementCheck {
public:
    AgreementCheck(ConsoleUnderTest& Console, const ConsoleModel& Model)
        : FConsole(Console), FModel(Model) {}

    void AfterEvent(std::size_t Index, const Event& E, const EventEffects& Expected);
    void AtEnd();

private:
    void CheckLog(std::size_t Untouched);
    void CheckMessages(const std::vector<std::string>& Shown,
                       const std::vector<std::string>& Expected) const;
    void Require(bool Holds, const std::string& What) const;

    ConsoleUnderTest& FConsole;
    const ConsoleModel& FModel;
    std::string FContext;
};
