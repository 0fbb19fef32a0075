/*
 * Runs the console's real form inside the test process, with the test playing the device at the
 * other end of the line. SetUp prepares the folder, creates the form and waits for the receiver;
 * TearDown undoes this in an order that lets the receiver end first. In between, Device and Click
 * act on the console and serve the event loop until the effects are in, while Log, Wire, ShowsLink
 * and ShownDigits read the results.
 */
#include "ConsoleRig.h"

#include "EventWait.h"
#include "ShownCells.h"

#include "PortOps.h"
#include "TransactionState.h"
#include "Unit2.h"

#include "vcl/Graphics.h"

#include <QEventLoop>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <fstream>

#include <unistd.h>

namespace {

constexpr std::uint8_t Xon = 0x11;
constexpr std::uint8_t Xoff = 0x13;

// Looks Form1 up at each call, so it may be used only while the form exists, from SetUp to
// TearDown.
TWindowConversation& Window() {
    return Form1->Conversation();
}

} // namespace

void ConsoleRig::SetUp() {
    // Clears what an earlier test left, so that the check after CreateForm judges this test's
    // port.
    PortHandle = 0;
    FFolder = std::make_unique<ConsoleFolder>("handling");
    FFolder->WriteCommIni(PortPath.empty() ? Acceptor.SlavePath() : PortPath, Settings);
    FFolder->Write("BILLVALUE.TXT", BillValues);
    if (WithReadme)
        FFolder->Write("readme.txt", Readme);
    // The console works in its folder, as the program does: "readme.txt" is read from there too.
    FHome = std::filesystem::current_path();
    std::filesystem::current_path(FFolder->Path());
    Boxes = std::make_unique<MessageBoxRecorder>();
    Application->CreateForm(Form1);
    ASSERT_NE(PortHandle, INVALID_HANDLE_VALUE);
    Form1->Show();
    // The receiver starts once the event loop runs.
    ASSERT_TRUE(ServeUntil(ReceiverRunning, FaultBound)) << "the receiver did not start";
}

void ConsoleRig::TearDown() {
    // The form is deleted only after the receiver has ended, because a pending hand-off still
    // needs it. The old current folder is restored before FFolder removes the one the test worked
    // in.
    ClosePort(PortHandle);
    // The receiver ends once its port is closed; a hand-off it still waits in is served first.
    EXPECT_TRUE(ServeUntil([] { return !ReceiverRunning(); }, FaultBound))
        << "the receiver did not end when its port was closed";
    ServeWaitingEvents();
    delete Form1;
    Form1 = nullptr;
    Boxes.reset();
    std::filesystem::current_path(FHome);
    FFolder.reset();
}

std::size_t ConsoleRig::ReachingTheConsole(const Bytes& Sent) const {
    // With a setting ending in ",x" the line takes Xon and Xoff as flow control and they are not
    // handled as data: of {0x81, 0x13, 0x40} two bytes count. Counting all three would make Device
    // wait out its bound and fail.
    if (!Settings.ends_with(",x"))
        return Sent.size();
    return static_cast<std::size_t>(std::count_if(
        Sent.begin(), Sent.end(), [](std::uint8_t Byte) { return Byte != Xon && Byte != Xoff; }));
}

void ConsoleRig::Device(const Bytes& Sent) {
    // The count runs on over the whole test, so it is taken before the write: with 10 handled
    // before and 3 bytes to come, the wait is for 13.
    const std::uint64_t before = Window().BytesHandled();
    const std::uint64_t handled = before + ReachingTheConsole(Sent);
    Acceptor.Write(Sent);
    if (!ServeUntil([handled] { return Window().BytesHandled() >= handled; }, FaultBound))
        ADD_FAILURE() << "the console handled " << Window().BytesHandled() - before << " of the "
                      << handled - before << " bytes sent within "
                      << std::chrono::duration_cast<std::chrono::seconds>(FaultBound).count()
                      << " s";
    ServeWaitingEvents();
}

void ConsoleRig::Click(TControl* Button) {
    QTest::mouseClick(Button->Widget(), Qt::LeftButton);
    ServeWaitingEvents();
}

// Serves events for the whole of Time, with no early end; it suits checks that something does not
// happen.
void ConsoleRig::Serve(std::chrono::milliseconds Time) {
    QEventLoop loop;
    QTimer::singleShot(Time, &loop, &QEventLoop::quit);
    loop.exec();
}

bool ConsoleRig::ServeUntil(const std::function<bool()>& Done, std::chrono::milliseconds Bound) {
    return ServeEventsUntil(Done, Bound);
}

bool ConsoleRig::ShowsLink(bool Linked) {
    // Caption and colour must agree; a mixed state is false for either value of Linked.
    return Form1->Label2->Caption() == (Linked ? "Linking Now" : "No Link") &&
           Form1->Label2->Color() == (Linked ? clGreen : clRed);
}

Lines ConsoleRig::Log() const {
    Lines lines;
    TStrings* log = Form1->Memo1->Lines();
    for (int i = 0; i < log->Count(); ++i)
        lines.push_back(log->Strings(i));
    return lines;
}

Bytes ConsoleRig::Wire() {
    // What the console wrote reaches the device's side a moment later.
    const std::size_t coming = Window().BytesSent() - FWire.size();
    const Bytes more = Acceptor.ReadExactly(coming, FaultBound);
    if (more.size() < coming)
        ADD_FAILURE() << "only " << more.size() << " of the " << coming
                      << " bytes the console sent reached the device";
    FWire.insert(FWire.end(), more.begin(), more.end());
    return FWire;
}

std::string ConsoleRig::ShownDigits(TControl* Panel) const {
    // Works from the panel's picture as painted, so it tests what the operator sees.
    return ShownCells(Panel->Widget()->grab().toImage(), 0, 0, Panel->Width());
}
