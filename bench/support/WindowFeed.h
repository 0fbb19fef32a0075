// The console's real window inside a benchmark's own process: created as the program creates it,
// and fed batches of codes the way the receiver hands them over.
#pragma once

#include "BenchFolder.h"
#include "CodeStream.h"

#include <chrono>
#include <filesystem>

double SecondsSince(std::chrono::steady_clock::time_point Start);

// Makes the application as the program does, on Qt's offscreen platform unless QT_QPA_PLATFORM
// names another, with the program's empty title.
void StartApplication();

// Creates the window as the program does (in the current folder, with its files) and shows it;
// the time that took, in milliseconds.
double ShowConsole();

// Hands Codes over in batches of 4999 from a thread of its own (TThread::Synchronize, as the
// receiver does) while the window's thread serves its event loop; the seconds until the last
// batch was handled.
double HandOver(const Bytes& Codes);

// Serves the window's event loop for Time.
void Serve(std::chrono::milliseconds Time);

// The window made as the program makes it, in Folder with its files, the device as its port;
// when the object goes, the port is closed (the receiver ends with it), the handle reset so that
// the next window can open it, and the window is gone.
class ShownWindow {
public:
    explicit ShownWindow(const BenchFolder& Folder);
    ~ShownWindow();
    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;

private:
    std::filesystem::path FHome;
};
