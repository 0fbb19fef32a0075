/*
 * Drives the real console form for comparison with the model. The constructor starts the
 * application on a device's slave path and waits for the receiver, Reset puts form, conversation
 * and readme.txt back to a starting state, and Apply carries out one event through the widgets or
 * HandleReceived. After an event, View and the log and Take methods read out what it changed. Two
 * things outlive an event: the file-wide list of messages, and FTaken, the count of sent bytes
 * already read at the device's side.
 */
#include "ConsoleUnderTest.h"

#include "HandleReceived.h"
#include "PortOps.h"
#include "TransactionState.h"
#include "Unit1.h"
#include "Unit2.h"

#include "EventWait.h"

#include <QAbstractButton>
#include <QByteArray>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Filled by the exception hook, emptied by TakeMessages and Reset.
std::vector<std::string> messages;

[[noreturn]] void Fail(const std::string& What) {
    std::fprintf(stderr, "handling fuzzer: %s\n", What.c_str());
    std::abort();
}

void StartApplication() {
    // Qt reads this variable when its application object is created, so it is set before
    // Initialize; a platform chosen from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    Application->Initialize();
    SetHandlerExceptionHook([](const std::exception& E) { messages.push_back(E.what()); });
}

// One caption per line in the order of the switches: captions "1" and "5" give "1\r\n5\r\n".
std::string BillValues(const std::vector<BillSwitch>& Switches) {
    std::string text;
    for (const BillSwitch& bill : Switches)
        text += bill.Caption + "\r\n";
    return text;
}

TControl* ButtonOf(Command C) {
    // Indexed by the value of Command, so the order here must follow the enumeration, with values
    // 0 to 6.
    TControl* const buttons[] = {Form1->BitBtn4, Form1->BitBtn1, Form1->BitBtn5, Form1->BitBtn6,
                                 Form1->BitBtn7, Form1->BitBtn8, Form1->Button1};
    return buttons[static_cast<int>(C)];
}

// As the operator clicks: a disabled button takes no click.
void ClickWidget(TControl* Control) {
    auto* button = qobject_cast<QAbstractButton*>(Control->Widget());
    if (!button)
        Fail("a control without a button widget");
    button->click();
}

} // namespace

ConsoleUnderTest::ConsoleUnderTest(const std::vector<BillSwitch>& Switches) {
    FFolder.WriteCommIni(FDevice.SlavePath());
    FFolder.Write("BILLVALUE.TXT", BillValues(Switches));
    // Folder and files must be ready before CreateForm, because the port is expected to be open
    // right after it.
    std::filesystem::current_path(FFolder.Path());
    StartApplication();
    Application->CreateForm(Form1);
    // A message collected during start-up counts as a failed start too, even with a valid handle.
    if (PortHandle == nullptr || PortHandle == INVALID_HANDLE_VALUE || !messages.empty())
        Fail("start-up did not open the port");
    Form1->Show();
    // The receiver starts once the window's thread serves its events.
    if (!ServeEventsUntil(ReceiverRunning, FaultBound))
        Fail("the receiver did not start");
}

// Run at the process's exit, when the window's events may no longer be served: the receiver,
// which never hands anything over here, is waited for by looking again every millisecond.
ConsoleUnderTest::~ConsoleUnderTest() {
    ClosePort(PortHandle);
    const auto giveUp = std::chrono::steady_clock::now() + FaultBound;
    while (ReceiverRunning()) {
        if (std::chrono::steady_clock::now() >= giveUp)
            Fail("the receiver did not end when its port was closed");
        std::this_thread::sleep_for(1ms);
    }
}

void ConsoleUnderTest::Reset(const std::vector<BillSwitch>& Switches) {
    // Bill types count from 1 and Switches from 0, so Switches needs at least BillTypes entries.
    for (int type = 1; type <= BillTypes; ++type) {
        BillTypeSwitch(*Form1, type)->SetCaption(Switches[type - 1].Caption);
        BillTypeSwitch(*Form1, type)->SetChecked(Switches[type - 1].Checked);
    }
    Form1->RadioGroup1->SetItemIndex(0);
    Form1->Memo1->Lines()->Clear();
    Form1->Conversation().Restart();
    WriteReadme(std::nullopt);
    // Cleared last, so that a message raised by the steps above is not charged to the next event.
    messages.clear();
}

void ConsoleUnderTest::Apply(const Event& E) {
    // A batch goes straight to the handler in this thread, not through the device, so batch
    // boundaries stay exactly as the event gives them.
    if (const auto* received = std::get_if<Received>(&E))
        HandleReceived(received->Batch.data(), static_cast<int>(received->Batch.size()));
    else if (const auto* clicked = std::get_if<Clicked>(&E))
        ClickWidget(ButtonOf(clicked->Button));
    else if (const auto* flipped = std::get_if<SwitchFlipped>(&E))
        ClickWidget(BillTypeSwitch(*Form1, flipped->BillType));
    else if (const auto* chosen = std::get_if<EscrowSettingChosen>(&E))
        Form1->RadioGroup1->SetItemIndex(chosen->ItemIndex);
    else if (const auto* caption = std::get_if<CaptionSet>(&E))
        BillTypeSwitch(*Form1, caption->BillType)->SetCaption(caption->Caption);
    else
        WriteReadme(std::get<ReadmeWritten>(E).Text);
    ServeWaitingEvents(); // messages queued by the handling are shown now
}

ConsoleView ConsoleUnderTest::View() const {
    // A field not filled here would keep its default and be compared with that.
    ConsoleView view;
    const TConversation& talk = Form1->Conversation().State();
    view.EscrowActive = talk.EscrowActive;
    view.DecisionPending = talk.DecisionPending;
    view.BillValue = talk.BillValue;
    view.CreditCount = talk.CreditCount;
    view.AcceptEnabled = Form1->BitBtn6->Enabled();
    view.RejectEnabled = Form1->BitBtn7->Enabled();
    view.ToggleCaption = Form1->BitBtn5->Caption();
    view.CountShown = Form1->DigitsPanel1->Value();
    view.EscrowShown = Form1->DigitsPanel2->Value();
    view.CreditShown = Form1->DigitsPanel3->Value();
    view.LinkShown = Form1->Label2->Caption() == "Linking Now" && Form1->Label2->Color() == clGreen;
    return view;
}

int ConsoleUnderTest::LogCount() const {
    return Form1->Memo1->Lines()->Count();
}

std::string ConsoleUnderTest::LogLine(int Index) const {
    return Form1->Memo1->Lines()->Strings(Index);
}

Bytes ConsoleUnderTest::TakeSent(std::size_t Count) {
    Bytes sent = FDevice.ReadExactly(Count, FaultBound);
    // Counts the bytes that came back, not the number asked for.
    FTaken += sent.size();
    return sent;
}

// What the console wrote reaches the device's side a moment later: every byte it sent is waited
// for.
Bytes ConsoleUnderTest::TakeUnexpected() {
    // With 5 bytes sent and 3 taken, this waits for the remaining 2.
    return TakeSent(Form1->Conversation().BytesSent() - FTaken);
}

std::vector<std::string> ConsoleUnderTest::TakeMessages() {
    return std::exchange(messages, {});
}

// Without a text the file is removed; removing one that does not exist is no error, so Reset can
// repeat this.
void ConsoleUnderTest::WriteReadme(const std::optional<std::string>& Text) {
    if (Text)
        FFolder.Write("readme.txt", *Text);
    else
        std::filesystem::remove(FFolder.Path() / "readme.txt");
}
