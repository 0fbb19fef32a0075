// The real console window with a pseudo-terminal as its acceptor: start-up runs in a temporary
// folder whose "comm.ini" names the pty, so the port is opened and the receiver started exactly as
// in the program. The test plays the device, clicks the window's buttons, and reads back the log,
// the bytes on the wire, the transaction state and the screen.
#pragma once

#include "ConsoleFolder.h"
#include "GuiTest.h"
#include "MessageBoxRecorder.h"
#include "PtyFixture.h"
#include "Unit1.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

class ConsoleRig : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sends bytes as the device, in one write, and waits until the console has handled every
    // one of them that reaches it (they may come as more than one batch), and then what that
    // handling left for the event loop (a message box). Fails the test when that takes longer
    // than a fault would.
    void Device(const Bytes& Sent);
    // Clicks a button as the operator would, with the mouse: its handler acts within the click,
    // and what it left for the event loop is served before this returns.
    void Click(TControl* Button);
    // Serves the window's event loop for the given time.
    void Serve(std::chrono::milliseconds Time);
    // Serves the window's event loop until Done holds; false after Bound.
    bool ServeUntil(const std::function<bool()>& Done, std::chrono::milliseconds Bound);
    // The indicator reads green "Linking Now" (Linked) or red "No Link".
    static bool ShowsLink(bool Linked);

    Lines Log() const;
    // The conversation that the window runs: the transaction state.
    static TConversation& Talk() { return Form1->Conversation().State(); }
    // Every byte the console has sent since the start of the test, once all have come.
    Bytes Wire();
    // The digits a panel shows on the screen, read from its pixels ("  7" for 7 in three cells).
    std::string ShownDigits(TControl* Panel) const;

    // Files of the start-up folder, written before the window is created. "comm.ini" names
    // PortPath, or the acceptor's own device when it is empty.
    std::string PortPath;
    std::string Settings = "9600,n,8,1";
    std::string BillValues = "100\r\n200\r\n500\r\n1000\r\n2000\r\n5000\r\n10000\r\n20000\r\n";
    std::string Readme;
    bool WithReadme = false;

    PtyFixture Acceptor;
    std::unique_ptr<MessageBoxRecorder> Boxes;

private:
    // How many of Sent reach the console: under XON/XOFF flow control the line itself takes the
    // device's XON and XOFF.
    std::size_t ReachingTheConsole(const Bytes& Sent) const;

    std::unique_ptr<ConsoleFolder> FFolder;
    std::filesystem::path FHome;
    Bytes FWire;
};
