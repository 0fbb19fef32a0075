// The base of our VCL-shaped layer: strings, the root object and the exception family.
//
// Conventions of the layer: a property P becomes a reader P() and a writer SetP(); events are
// std::function members named after the event (OnClick, OnChange). Texts are byte strings in the
// system's code page, UTF-8, held in String. Nothing here includes a Qt header.
#pragma once

#include <stdexcept>
#include <string>

using String = std::string;

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// Root of the exceptions that the platform raises and shows; Message() is the text shown.
class Exception : public std::runtime_error {
public:
    explicit Exception(const String& Msg) : std::runtime_error(Msg) {}
    String Message() const { return what(); }
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

class EStringListError : public Exception {
public:
    using Exception::Exception;
};

class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

class EFCreateError : public Exception {
public:
    using Exception::Exception;
};

class EWriteError : public Exception {
public:
    using Exception::Exception;
};

// Ends the process at once with the given exit code: no destructors, no waiting for other threads;
// threads waiting in a hand-off (TThread::Synchronize) are released first.
[[noreturn]] void ExitProcess(unsigned int ExitCode);
