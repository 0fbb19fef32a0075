// The real console window, made once for the whole fuzzing run: Qt's offscreen platform, a
// temporary folder with "comm.ini" naming a pseudo-terminal, "BILLVALUE.TXT" and "readme.txt",
// and Form1 made by Application->CreateForm there and shown, so the port is open, the receiver
// runs and the window paints as in the program. Nothing is written to the device side, so the
// receiver never hands anything over: batches go to HandleReceived directly, on the window's
// thread, and what the console sends is read back from the pseudo-terminal. The messages of
// exceptions that reach the platform are recorded instead of shown in boxes.
#pragma once

#include "ConsoleFolder.h"
#include "ConsoleModel.h"
#include "FuzzEvents.h"
#include "PtyFixture.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class ConsoleUnderTest {
public:
    explicit ConsoleUnderTest(const std::vector<BillSwitch>& Switches);
    // Closes the port and waits for the receiver to end, then removes the folder. Runs at the
    // process's exit.
    ~ConsoleUnderTest();

    // Back to the state right after start-up, with these switches and no "readme.txt".
    void Reset(const std::vector<BillSwitch>& Switches);
    void Apply(const Event& E);

    ConsoleView View() const;
    int LogCount() const;
    std::string LogLine(int Index) const;
    // The next Count bytes the console has sent (fewer if they do not come).
    Bytes TakeSent(std::size_t Count);
    // Bytes sent that nobody expected: those the console sent after the ones taken so far.
    Bytes TakeUnexpected();
    std::vector<std::string> TakeMessages();

private:
    void WriteReadme(const std::optional<std::string>& Text);

    ConsoleFolder FFolder{"fuzz"};
    PtyFixture FDevice;
    std::uint64_t FTaken = 0; // bytes sent that have been taken
};
