// bench_startup: the time from launching ba-console to its window being mapped on an X server
// (a private Xvfb with no window manager), with both files and the port in place; beside it the
// same for a bare Qt window of the console's size. Each is the median of several launches.
#include "BenchFolder.h"
#include "ChildProcess.h"
#include "Figures.h"
#include "PtyFixture.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <iostream>
#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

constexpr int Launches = 10;
// The console may take this many times as long as a bare Qt window to show.
constexpr double BareWindowShare = 1.5;

// Xvfb on a display number that it picks itself, and a client connection watching the windows
// that are mapped on it.
class PrivateXServer {
public:
    PrivateXServer()
        : FServer("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"},
                  ChildProcess::Options{.DiscardErrors = true}) {
        if (!FServer.WaitForOutput("\n", 20s))
            throw std::runtime_error("Xvfb did not start");
        FName = ":" + FServer.Output().substr(0, FServer.Output().find('\n'));
        FDisplay = XOpenDisplay(FName.c_str());
        if (!FDisplay)
            throw std::runtime_error("cannot connect to Xvfb on " + FName);
        XSelectInput(FDisplay, DefaultRootWindow(FDisplay), SubstructureNotifyMask);
        XSync(FDisplay, False);
    }
    ~PrivateXServer() { XCloseDisplay(FDisplay); }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const std::string& Name() const { return FName; }

    // Waits until a top-level window titled Title is mapped; false after Timeout.
    bool WaitForMap(const std::string& Title, std::chrono::milliseconds Timeout) {
        const auto deadline = std::chrono::steady_clock::now() + Timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (XPending(FDisplay) == 0) {
                pollfd connection{ConnectionNumber(FDisplay), POLLIN, 0};
                poll(&connection, 1, 10);
                continue;
            }
            XEvent event;
            XNextEvent(FDisplay, &event);
            if (event.type == MapNotify && TitleOf(event.xmap.window) == Title)
                return true;
        }
        return false;
    }

private:
    std::string TitleOf(Window W) const {
        char* name = nullptr;
        if (!XFetchName(FDisplay, W, &name) || !name)
            return {};
        std::string title = name;
        XFree(name);
        return title;
    }

    ChildProcess FServer;
    std::string FName;
    Display* FDisplay = nullptr;
};

// Launches Program in Folder on the server and returns the milliseconds until its window titled
// Title is mapped; the program is stopped afterwards.
double LaunchToMapMs(PrivateXServer& Server, const std::string& Program, const std::string& Folder,
                     const std::string& Title) {
    const auto start = std::chrono::steady_clock::now();
    ChildProcess launched(
        Program, {},
        ChildProcess::Options{.Folder = Folder,
                              .Environment = {"DISPLAY=" + Server.Name(), "QT_QPA_PLATFORM=xcb"},
                              .DiscardErrors = true});
    if (!Server.WaitForMap(Title, 30s))
        throw std::runtime_error(Program + " showed no window titled \"" + Title + "\"");
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double MedianLaunchMs(PrivateXServer& Server, const std::string& Program, const std::string& Folder,
                      const std::string& Title) {
    std::vector<double> samples;
    for (int i = 0; i < Launches; ++i)
        samples.push_back(LaunchToMapMs(Server, Program, Folder, Title));
    return Median(samples);
}

} // namespace

int main() {
    try {
        PrivateXServer server;
        PtyFixture device;
        BenchFolder folder(device.SlavePath());
        const double bare = MedianLaunchMs(server, BA_BARE_WINDOW, folder.Path(), "Bare window");
        const double console = MedianLaunchMs(server, BA_CONSOLE, folder.Path(), "Vadrel Protocol");
        Print({.Measure = "Start-up, launch to window mapped (Xvfb, median of " +
                          std::to_string(Launches) + ")",
               .Figure = Fixed(console, 1) + " ms",
               .Reference = "bare Qt window " + Fixed(bare, 1) + " ms",
               .Ratio = console / bare,
               .Target = "<= " + Fixed(BareWindowShare, 1) + " x",
               .Met = console <= BareWindowShare * bare});
        return 0;
    } catch (const std::exception& E) {
        std::cerr << "bench_startup: " << E.what() << std::endl;
        return 1;
    }
}
