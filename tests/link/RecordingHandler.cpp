#include "LinkTest.h"
#include "Unit2.h"

#include <QEventLoop>
#include <QTimer>

std::vector<Bytes> ReceivedBatches;
std::function<void(const Bytes&)> OnBatch;

void HandleReceived(const std::uint8_t* Buffer, int Count)
{
    ReceivedBatches.emplace_back(Buffer, Buffer + Count);
    if (OnBatch)
        OnBatch(ReceivedBatches.back());
}

void LinkTest::SetUp()
{
    PortHandle = 0;
    TxByte = 0;
    ReceivedBatches.clear();
    OnBatch = nullptr;
}

void LinkTest::TearDown()
{
    if (PortHandle != 0 && PortHandle != INVALID_HANDLE_VALUE)
        CloseHandle(PortHandle);
}

bool LinkTest::ServeUntil(const std::function<bool()>& Done, std::chrono::milliseconds Bound)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (Done())
            loop.quit();
    });
    check.start(2);
    QTimer::singleShot(Bound, &loop, &QEventLoop::quit);
    if (!Done())
        loop.exec();
    return Done();
}

void LinkTest::Serve(std::chrono::milliseconds Time)
{
    ServeUntil([] { return false; }, Time);
}
