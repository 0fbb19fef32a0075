/*
 * Makes a folder for the device, starts the console in it and waits by polling the process until
 * it has the device open.
 */
#include "OffscreenConsole.h"

#include "ProcessStat.h"

// Members are built in the order the class declares them, so FFolder must stay ahead of FProgram,
// which starts in that folder.
OffscreenConsole::OffscreenConsole(const std::string& DevicePath,
                                   const std::vector<std::string>& MoreCommIniLines)
    : FDevicePath(DevicePath), FFolder(DevicePath, MoreCommIniLines),
      FProgram(BA_CONSOLE, {},
               ChildProcess::Options{.Folder = FFolder.Path().string(),
                                     .Environment = {"QT_QPA_PLATFORM=offscreen"},
                                     .DiscardErrors = true}) {}

void OffscreenConsole::WaitUntilLinked() {
    WaitUntilHolding(Pid(), FDevicePath, "ba-console");
}
