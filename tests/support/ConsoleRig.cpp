#include "ConsoleRig.h"

#include "ShownCells.h"

#include "PortOps.h"
#include "TransactionState.h"

#include "vcl/Graphics.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <fstream>

#include <unistd.h>

using namespace std::chrono_literals;

void ConsoleRig::SetUp() {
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
    Serve(50ms); // the receiver starts once the event loop runs
}

void ConsoleRig::TearDown() {
    ClosePort(PortHandle);
    Serve(300ms); // a hand-off still on its way is served, and the receiver ends
    delete Form1;
    Form1 = nullptr;
    Boxes.reset();
    std::filesystem::current_path(FHome);
    FFolder.reset();
}

void ConsoleRig::Device(const Bytes& Sent) {
    Acceptor.Write(Sent);
    Settle();
}

void ConsoleRig::Click(TControl* Button) {
    QTest::mouseClick(Button->Widget(), Qt::LeftButton);
    Settle();
}

void ConsoleRig::Settle() {
    // A batch ends 50 ms after its last byte; the log is taken as settled once it has not
    // changed for 200 ms.
    QElapsedTimer quiet;
    QElapsedTimer total;
    quiet.start();
    total.start();
    std::size_t lines = Log().size();
    while (quiet.elapsed() < 200 && total.elapsed() < 10000) {
        Serve(10ms);
        const std::size_t now = Log().size();
        if (now != lines) {
            lines = now;
            quiet.restart();
        }
    }
}

void ConsoleRig::Serve(std::chrono::milliseconds Time) {
    QEventLoop loop;
    QTimer::singleShot(Time, &loop, &QEventLoop::quit);
    loop.exec();
}

bool ConsoleRig::ServeUntil(const std::function<bool()>& Done, std::chrono::milliseconds Bound) {
    QElapsedTimer waited;
    waited.start();
    while (!Done()) {
        if (waited.elapsed() >= Bound.count())
            return false;
        Serve(5ms);
    }
    return true;
}

bool ConsoleRig::ShowsLink(bool Linked) {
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
    const Bytes more = Acceptor.ReadAvailable(50ms);
    FWire.insert(FWire.end(), more.begin(), more.end());
    return FWire;
}

std::string ConsoleRig::ShownDigits(TControl* Panel) const {
    return ShownCells(Panel->Widget()->grab().toImage(), 0, 0, Panel->Width());
}
