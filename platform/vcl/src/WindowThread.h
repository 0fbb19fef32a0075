// The window system's side of the thread hand-offs (src/Thread.cpp): which thread is the window's,
// and how it is woken when another thread hands it a call. Each backend defines these. Private to
// the layer's sources.
#pragma once

#include <functional>

// Whether the window system is set up (there is a window's thread at all).
bool HasWindowThread();
// Whether the calling thread is the window's thread.
bool OnWindowThread();
// Called on the window's thread when a TThread is made: sets up the wake-up for this window
// system, so that another thread can hand calls over from then on. Raises Exception when there is
// no window system to serve them.
void PrepareHandOffs();
// Whether a wake-up was set up for the window system that runs now.
bool HandOffsPrepared();
// Tells the window's thread, from any thread, that a call has been queued; the window's thread
// then runs the calls queued so far (RunNextHandOff once for each, QueuedHandOffs).
void WakeWindowThread();
// Runs Call on the window's thread once its event loop gets to it. Call on the window's thread.
void PostToWindowThread(std::function<void()> Call);
