// The window's thread of the memo's tests: the application set up once, a memo of a fixed size,
// and the thread's messages delivered until what a test waits for has happened.
#pragma once

#include "MemoView.h"

#include "vcl/StdCtrls.h"

#include <chrono>
#include <functional>
#include <memory>

// Sets up the application object (once per process) on the test's main thread, which is then the
// window's thread.
void UseApplication();

// Delivers the thread's messages, waiting for one in between, until Done holds or Bound has
// passed; Done's last answer.
bool PumpUntil(const std::function<bool()>& Done,
               std::chrono::milliseconds Bound = std::chrono::seconds(20));

// A memo of 300 x 200 pixels with a vertical bar, and its view.
struct TMemoRig {
    TMemoRig();
    TMemoView& View() const { return *static_cast<TMemoView*>(Memo->Widget()); }
    // Delivers messages until the view has caught up with its lines.
    bool CaughtUp() const;
    // The vertical bar's position and the largest it can take.
    int BarPosition() const;
    int BarMaximum() const;

    std::unique_ptr<TMemo> Memo;
};
