// The queue of calls that other threads hand to the window's thread (TThread::Synchronize and
// Queue), as the backend's wake-up (WindowThread.h) runs them. Private to the layer's sources.
#pragma once

#include <cstddef>

// Runs the oldest waiting call on the window's thread, unless the application is ending; does
// nothing when none is waiting.
void RunNextHandOff();
// How many calls are waiting now.
std::size_t QueuedHandOffs();
