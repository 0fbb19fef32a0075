#include "WindowFeed.h"

#include "HandleReceived.h"
#include "Unit1.h"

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

double ShowConsole() {
    const auto start = std::chrono::steady_clock::now();
    Application->CreateForm(Form1);
    Form1->Show();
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
            TThread::Synchronize([&] { HandleReceived(Codes.data() + at, count); });
        }
        TThread::Queue([&] { serving.quit(); }); // after the last batch, in order with it
    });
    serving.exec();
    const double seconds = SecondsSince(start);
    receiver.join();
    return seconds;
}
