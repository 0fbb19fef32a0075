// Components, string lists and the thread class of the platform.
#pragma once

#include "vcl/System.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class TComponent;
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A component owns the components created with it as owner and frees them with itself.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    const String& Name() const { return FName; }
    void SetName(const String& Value) { FName = Value; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int Index) const { return FComponents.at(Index); }

private:
    void RemoveComponent(TComponent* Component);

    TComponent* FOwner;
    String FName;
    std::vector<TComponent*> FComponents;
};

class TLastingLine;

// What LoadFromFile makes of a file's bytes. Either way a byte-order mark is dropped and UTF-16
// (marked, or known by its NULs) is decoded to UTF-8.
enum TFileBytes {
    fbDecoded, // other text as UTF-8 where it is valid UTF-8, else as Latin-1; a NUL as U+FFFD
    fbKept,    // other text byte for byte, and a NUL stays in its line: for a text that names
               // files, since a Linux file name is bytes in no encoding
};

// An ordered list of text lines.
class TStrings : public TObject {
public:
    virtual int Count() const = 0;
    // The line of index Index from 0; raises EStringListError "List index out of bounds (%d)".
    virtual String Strings(int Index) const = 0;
    virtual void Add(const String& S) = 0;
    // Adds the line's text, as Add(Line.Text()) does; a store of its own may keep the line instead.
    virtual void Add(const TLastingLine& Line);
    virtual void Clear() = 0;
    // Replaces all lines with those of the file's text, of its first FileSizeLimit bytes at most
    // (raises EFOpenError "Cannot open file %s"). Only a regular file is read, and it is opened
    // without waiting. A UTF-8 or UTF-16 byte-order mark is honoured and dropped; text without
    // one is taken as UTF-16 LE or BE when NULs fill nearly every high byte of its first units
    // and hardly any low byte, else as FileBytes() says. A NUL character of the file does not end
    // its text as it does in SetText: it stands as U+FFFD in its line, or as itself with fbKept.
    // Standard error names the file and tells of UTF-16 read without a mark and of the first line
    // holding a NUL.
    virtual void LoadFromFile(const String& FileName);
    // Replaces all lines with those of Text: lines end at CR LF, lone CR or lone LF; a last line
    // without a break counts; a break at the very end adds no empty line; a NUL ends the text.
    virtual void SetText(const String& Text);
    // All lines, each followed by CR LF.
    String Text() const;
    // How LoadFromFile reads; fbDecoded unless set.
    TFileBytes FileBytes() const { return FFileBytes; }
    void SetFileBytes(TFileBytes Value) { FFileBytes = Value; }

    // Far more than a configuration file holds.
    static constexpr std::size_t FileSizeLimit = 1 << 20;

protected:
    virtual void Assign(std::vector<String> Lines) = 0;
    // LoadFromFile with a limit of its own: the bytes after the first MaxBytes are left out.
    void LoadFromFileUpTo(const String& FileName, std::size_t MaxBytes);
    [[noreturn]] static void RaiseIndexError(int Index);

private:
    TFileBytes FFileBytes = fbDecoded;
};

class TStringList : public TStrings {
public:
    int Count() const override { return static_cast<int>(FLines.size()); }
    String Strings(int Index) const override;
    void Add(const String& S) override { FLines.push_back(S); }
    void Clear() override { FLines.clear(); }

protected:
    void Assign(std::vector<String> Lines) override { FLines = std::move(Lines); }

private:
    std::vector<String> FLines;
};

// Splits a text into lines by the rules of TStrings::SetText.
std::vector<String> SplitLines(const String& Text);

// A thread whose body is Execute. Unless CreateSuspended is true it starts on its own as soon as
// the window's event loop runs: the start is posted there, so Execute never races the
// construction of the derived object. Start() starts it at once. With FreeOnTerminate set, the
// object deletes itself when Execute returns; otherwise the destructor terminates and joins it.
class TThread : public TObject {
public:
    explicit TThread(bool CreateSuspended);
    ~TThread() override;

    void Start();
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }
    bool FreeOnTerminate() const { return FFreeOnTerminate; }
    void SetFreeOnTerminate(bool Value) { FFreeOnTerminate = Value; }

    // Runs Method on the window's thread (Qt's main thread) and waits until it has returned.
    // Called on the window's thread it runs Method at once. Returns false without running it, or
    // without waiting for it to finish, once the application is ending, so that no thread ever
    // hangs in a hand-off during shutdown. An exception that leaves Method is shown the platform's
    // way on the window's thread and does not reach the caller.
    static bool Synchronize(const std::function<void()>& Method);

    // Runs Method on the window's thread once its event loop gets to it, in order with the calls
    // handed over by Synchronize, and returns at once without waiting for it. Dropped once the
    // application is ending, or when no thread of the layer was made for this application (no
    // hand-off could reach it). An exception that leaves Method is shown the platform's way.
    static void Queue(std::function<void()> Method);

    // Called on the window's thread (in an event handler): runs the calls that other threads hand
    // over, in their order and each as the event loop would, until Done() holds or Bound has
    // passed, and sleeps in between. Nothing else is delivered meanwhile: no clicks, no timers, no
    // other events. Done() is asked before the first wait and after every call it ran, and its last
    // answer is returned; when the application is ending, at once. Off the window's thread it
    // returns false at once. An operator's command uses it to have the receiver hand over every
    // byte it already has and to wait for that, so that the command acts against everything
    // received.
    static bool ServeHandOffsUntil(const std::function<bool()>& Done,
                                   std::chrono::milliseconds Bound);

protected:
    virtual void Execute() = 0;

private:
    struct Runner;
    std::unique_ptr<Runner> FRunner;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFreeOnTerminate{false};
};

// Shows an exception that left an event handler or a synchronized call, the platform's way. The
// application object installs the handler; without one the message goes to standard error.
using TExceptionHandler = std::function<void(const std::exception& E)>;
void SetHandlerExceptionHook(TExceptionHandler Handler);
void ShowHandlerException(const std::exception& E);
// Shows the exception's message the same way once the window's thread is back in its event loop,
// so that the code that caught it can finish its work first. Call on the window's thread.
void QueueHandlerException(const std::exception& E);

// Marks the application as ending: from then on Synchronize returns at once, and waiting hand-offs
// are released. Called by the application object when it quits or the process ends.
void SetApplicationEnding();
bool ApplicationEnding();

// Keeps the application-ending mark and the handler-exception hook as they are when it is made, and
// puts them back when it goes. The program never undoes either; a test process that ends one
// application object or installs a hook of its own uses one so that the next test finds the
// process as it was.
class TApplicationStateGuard {
public:
    TApplicationStateGuard();
    ~TApplicationStateGuard();
    TApplicationStateGuard(const TApplicationStateGuard&) = delete;
    TApplicationStateGuard& operator=(const TApplicationStateGuard&) = delete;

private:
    bool FEnding;
    TExceptionHandler FHook;
};
