#include "BackgroundWork.h"

#include "vcl/Classes.h"

namespace {

int workOnItsWay = 0; // on the window's thread only

// Deletes itself once Work has run and Done is handed over.
class TWorkThread : public TThread {
public:
    TWorkThread(std::function<void()> Work, std::function<void()> Done)
        : TThread(true), FWork(std::move(Work)), FDone(std::move(Done)) {
        SetFreeOnTerminate(true);
    }

protected:
    void Execute() override {
        FWork();
        FWork = nullptr;
        Queue(std::move(FDone));
    }

private:
    std::function<void()> FWork;
    std::function<void()> FDone;
};

} // namespace

void RunOffTheWindowThread(std::function<void()> Work, std::function<void()> Done) {
    ++workOnItsWay;
    auto counted = [Done = std::move(Done)] {
        --workOnItsWay;
        Done();
    };
    (new TWorkThread(std::move(Work), std::move(counted)))->Start();
}

int WorkOnItsWay() {
    return workOnItsWay;
}
