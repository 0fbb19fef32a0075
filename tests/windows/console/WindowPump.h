// The window's thread of a test: its messages delivered until what the test waits for has
// happened.
#pragma once

#include <chrono>
#include <functional>

// Delivers the thread's messages, sleeping in MsgWaitForMultipleObjects until one comes, until
// Done holds or Bound has passed; returns Done's last answer.
bool PumpUntil(const std::function<bool()>& Done,
               std::chrono::milliseconds Bound = std::chrono::seconds(5));
