/*
 * Creates the console's form with the working directory moved to an empty folder, and moves back
 * before that folder is removed. PortHandle and Form1 are globals, so each StartConsoleWithoutPort
 * needs an EndConsole before the next start.
 */
#include "ConsoleStart.h"

#include "PortOps.h"
#include "TransactionState.h"
#include "Unit1.h"

#include "vcl/Forms.h"

#include <filesystem>
#include <string>

#include <process.h>

namespace {

void UseApplication() {
    // The static local runs Initialize once per process, however many tests start the console.
    static const bool initialized = [] {
        Application->Initialize();
        return true;
    }();
    (void)initialized;
}

} // namespace

std::vector<TAnsweredBox> StartConsoleWithoutPort() {
    UseApplication();
    const std::filesystem::path home = std::filesystem::current_path();
    // The process id keeps test processes that run side by side out of each other's folder.
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / ("ba-console-" + std::to_string(_getpid()));
    std::filesystem::create_directories(empty);
    std::filesystem::current_path(empty);
    PortHandle = nullptr;
    std::vector<TAnsweredBox> shown;
    {
        TAnsweredBoxes boxes;
        Application->CreateForm(Form1);
        shown = boxes.Boxes();
    }
    std::filesystem::current_path(home);
    std::filesystem::remove_all(empty);
    return shown;
}

bool ConsoleHasNoPort() {
    return PortHandle == nullptr;
}

bool OpenConsolePort(const char* Name, const char* Settings) {
    return OpenPort(PortHandle, Name, Settings) != 0;
}

void EndConsole() {
    if (PortHandle != nullptr && PortHandle != INVALID_HANDLE_VALUE)
        ClosePort(PortHandle);
    PortHandle = nullptr;
    delete Form1;
    Form1 = nullptr;
}
