/*
 * Runs the real window on the calling thread and feeds it from a second one. StartApplication
 * comes first, then a window is shown, and codes are handed over while an event loop runs here.
 * ShownWindow wraps the showing and the orderly end around the global Form1 and PortHandle.
 */
#include "WindowFeed.h"

#include "HandleReceived.h"
#include "PortOps.h"
#include "TransactionState.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <thread>

namespace {

constexpr std::size_t LargestBatch = 4999;

} // namespace

double SecondsSince(std::chrono::steady_clock::time_point Start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

void StartApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    Application->Initialize();
    Application->SetTitle("");
}

double ShowConsole() {
    const auto start = std::chrono::steady_clock::now();
    Application->CreateForm(Form1);
    Form1->Show();
    // The native window exists only once the form is shown, so this has to follow Show; the loop
    // sleeps between events.
    while (!Form1->Widget()->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents(); // the first paint
    return 1000 * SecondsSince(start);
}

double HandOver(const Bytes& Codes) {
    QEventLoop serving;
    const auto start = std::chrono::steady_clock::now();
    std::thread receiver([&] {
        for (std::size_t at = 0; at < Codes.size(); at += LargestBatch) {
            const int count = static_cast<int>(std::min(LargestBatch, Codes.size() - at));
            // Synchronize returns only after the window's thread has run the call, so the
            // references to at and count stay valid. 12000 codes go over as 4999, 4999 and 2002.
            TThread::Synchronize([&] { HandleReceived(Codes.data() + at, count); });
        }
        TThread::Queue([&] { serving.quit(); }); // after the last batch, in order with it
    });
    // This thread must serve events here, or the receiver would wait in Synchronize for ever.
    serving.exec();
    const double seconds = SecondsSince(start);
    receiver.join();
    return seconds;
}

void Serve(std::chrono::milliseconds Time) {
    for (const auto until = std::chrono::steady_clock::now() + Time;
         std::chrono::steady_clock::now() < until;)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

ShownWindow::ShownWindow(const BenchFolder& Folder) : FHome(std::filesystem::current_path()) {
    // The window reads its files from the current folder, so the change comes before it is made.
    std::filesystem::current_path(Folder.Path());
    ShowConsole();
}

ShownWindow::~ShownWindow() {
    ClosePort(PortHandle);
    // The receiver may be waiting for this thread to run a batch, so events are served while it
    // ends.
    Serve(std::chrono::milliseconds(300));
    // The receiver ends once it finds the handle closed, and reads it until then; this returns at
    // once when no receiver runs, and so orders its end before the handle is reset.
    HandOverReceived();
    PortHandle = 0;
    delete Form1;
    Form1 = nullptr;
    std::filesystem::current_path(FHome);
}
