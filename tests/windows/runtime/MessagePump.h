// The window's thread of a test: the layer's application set up once, and its messages delivered
// until what a test waits for has happened.
#pragma once

#include <chrono>
#include <functional>

// Sets up the application object (once per process); call on the test's main thread, which is
// then the window's thread.
void UseApplication();

// Delivers the thread's messages, sleeping in between until one comes, until Done holds or Bound
// has passed; returns Done's last answer.
bool PumpUntil(const std::function<bool()>& Done,
               std::chrono::milliseconds Bound = std::chrono::seconds(5));

// Waits, without delivering anything, until a message is posted to the thread or Bound has passed.
bool WaitForPostedMessage(std::chrono::milliseconds Bound = std::chrono::seconds(5));
