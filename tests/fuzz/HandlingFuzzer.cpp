// libFuzzer entry points: every input is a run of events (FuzzEvents.h) played on the real
// console and on the model of what it must do, checked against each other after every event.
#include "AgreementCheck.h"
#include "ConsoleModel.h"
#include "ConsoleUnderTest.h"
#include "FuzzEvents.h"

#include <cstdlib>

namespace {

std::vector<BillSwitch> StartingSwitches() {
    std::vector<BillSwitch> switches;
    for (const std::int32_t value : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000,
                                     99999, 2147483647, -2147483647 - 1})
        switches.push_back({std::to_string(value), value, true});
    return switches;
}

ConsoleUnderTest* console = nullptr;

// Made on first use; at the end of the process the port is closed and the receiver has ended
// before static objects go.
ConsoleUnderTest& Console() {
    if (!console) {
        console = new ConsoleUnderTest(StartingSwitches());
        std::atexit([] { delete console; });
    }
    return *console;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Console();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    ConsoleUnderTest& console = Console();
    console.Reset(StartingSwitches());
    ConsoleModel model(StartingSwitches());
    AgreementCheck checker(console, model);
    const std::vector<Event> events = DecodeEvents(Data, Size);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const EventEffects expected = model.Apply(events[i]);
        console.Apply(events[i]);
        checker.AfterEvent(i, events[i], expected);
    }
    checker.AtEnd();
    return 0;
}
