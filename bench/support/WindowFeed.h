// The console's real window inside a benchmark's own process: created as the program creates it,
// and fed batches of codes the way the receiver hands them over.
#pragma once

#include "CodeStream.h"

#include <chrono>

double SecondsSince(std::chrono::steady_clock::time_point Start);

// Creates the window as the program does (in the current folder, with its files) and shows it;
// the time that took, in milliseconds.
double ShowConsole();

// Hands Codes over in batches of 4999 from a thread of its own (TThread::Synchronize, as the
// receiver does) while the window's thread serves its event loop; the seconds until the last
// batch was handled.
double HandOver(const Bytes& Codes);
