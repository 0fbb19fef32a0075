// An X server of the test's own (Xvfb on a free display number, no window manager), and what an
// operator does on it: find windows, press keys, click, look at a window, ask a window to close.
#pragma once

#include "ChildProcess.h"

#include <QImage>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using XWindow = unsigned long;

class PrivateDisplay {
public:
    // Starts the server; throws std::runtime_error when it does not come up.
    PrivateDisplay();

    // ":N", for DISPLAY.
    const std::string& Name() const { return FName; }

    // The visible windows whose title is exactly Title, or that the process Pid owns.
    std::vector<XWindow> WindowsTitled(const std::string& Title) const;
    std::vector<XWindow> WindowsOf(pid_t Pid) const;
    // Waits until Find gives a window; the first one, or nothing after Timeout. Find is asked
    // again whenever a window is made, shown, hidden or gone, or changes a property (its title,
    // its process), and only then.
    template <class TFind>
    std::optional<XWindow> WaitForWindow(TFind Find, std::chrono::milliseconds Timeout) const {
        const auto deadline = std::chrono::steady_clock::now() + Timeout;
        const WindowChanges changes(FName);
        do {
            if (const std::vector<XWindow> found = Find(); !found.empty())
                return found.front();
        } while (changes.WaitUntil(deadline));
        return std::nullopt;
    }

    std::string Title(XWindow Window) const;
    // "WIDTHxHEIGHT+X+Y" of the window's inside.
    std::string Geometry(XWindow Window) const;
    // "WIDTHxHEIGHT" of the first image of the window's icon; empty when it has none.
    std::string IconSize(XWindow Window) const;
    // "INSTANCE/CLASS" of the window's WM_CLASS; empty when it has none.
    std::string WindowClass(XWindow Window) const;
    // Gives Window the focus and presses Key there, as from the keyboard.
    void PressKey(XWindow Window, const std::string& Key) const;
    // Moves the pointer to X, Y inside Window and clicks the left button there, as from the mouse.
    void Click(XWindow Window, int X, int Y) const;
    // What the inside of Window shows now. Nothing covers it: the server has no other windows.
    QImage Screenshot(XWindow Window) const;
    // Sends what a window manager sends when the operator clicks the close box.
    void RequestClose(XWindow Window) const;

private:
    // What happens to the server's windows, watched from its making on: the top-level windows'
    // coming, showing, going and their properties.
    class WindowChanges {
    public:
        explicit WindowChanges(const std::string& Name);
        ~WindowChanges();
        WindowChanges(const WindowChanges&) = delete;
        WindowChanges& operator=(const WindowChanges&) = delete;

        // Sleeps until a change comes (true) or Deadline has passed (false).
        bool WaitUntil(std::chrono::steady_clock::time_point Deadline) const;

    private:
        struct Watch;
        std::unique_ptr<Watch> FWatch;
    };

    // Runs xdotool on this display; its output.
    std::string XDoTool(const std::vector<std::string>& Arguments) const;
    static std::vector<XWindow> Windows(const std::string& Listing);

    std::unique_ptr<ChildProcess> FServer;
    std::string FName;
};
