// The operator's actions on the console's window (Form1) as a benchmark drives them: each is
// started by the events the operator's mouse or keys would send to the window's widgets, and has
// an end that can be seen from outside (the log's lines, the clipboard, a repaint), so that the
// same benchmark measures any way the window does the work.
#pragma once

#include "ConsoleFolder.h"

#include <functional>
#include <memory>
#include <string>

class OperatorAction {
public:
    virtual ~OperatorAction() = default;

    virtual std::string Name() const = 0;
    // Brings the window to where the action starts from.
    virtual void Prepare() = 0;
    // The operator's input; returns once the window has taken it.
    virtual void Start() = 0;
    // Whether the action's effect can be seen.
    virtual bool Done() const = 0;
    // Whether it left what it must: the log as it should be, with the lines of an 0x80 handled
    // meanwhile after the lines the action made, and the action's own effect.
    virtual bool LeftAsExpected() const = 0;
};

// Brings the window's log to its cap of lines the way the receiver would.
using LogFill = std::function<void()>;

// Nothing at all: the quiet line, whose 0x80 the window answers as soon as it is handed over.
std::unique_ptr<OperatorAction> NoAction();
// Readme (BitBtn4) on a readme.txt that it writes into Folder: ReadmeLines lines of one
// character, 16 MiB; the log is emptied first.
std::unique_ptr<OperatorAction> Readme(const ConsoleFolder& Folder);
// Ctrl+A and Ctrl+C on the log, at its cap; done once the clipboard's text has changed.
std::unique_ptr<OperatorAction> SelectAllAndCopy(LogFill Fill);
// A click on the first bill type's switch, whose caption is the one line of 1 MiB of the
// BILLVALUE.TXT that it writes into Folder before the window is made; done once the switch has
// been painted after the click.
std::unique_ptr<OperatorAction> SwitchClick(const ConsoleFolder& Folder);
// Clear Memo (BitBtn1) with the log at its cap.
std::unique_ptr<OperatorAction> ClearMemo(LogFill Fill);

constexpr std::size_t ReadmeLines = 8388608;
