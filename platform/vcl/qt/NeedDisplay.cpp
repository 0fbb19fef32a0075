/*
 * Holds back Qt's messages while the application connects to the window system, then passes them
 * on or replaces them with one line. HoldMessage stands in as Qt's message handler during Connect
 * and collects into heldMessages; a fatal message is dealt with there, because Qt ends the process
 * once the handler returns.
 */
#include "NeedDisplay.h"

#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Owns copies of the context's strings, which Qt lends only for the call of the handler.
struct THeldMessage {
    QtMsgType Type;
    std::string File, Function, Category;
    int Line;
    QString Text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<THeldMessage> heldMessages;

void PassOn(const THeldMessage& M) {
    const QMessageLogContext context(M.File.c_str(), M.Line, M.Function.c_str(),
                                     M.Category.c_str());
    if (previousHandler)
        previousHandler(M.Type, context, M.Text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(M.Text));
}

bool DisplayUnreachable() {
    for (const THeldMessage& m : heldMessages)
        if (m.Text.contains("could not connect to display", Qt::CaseInsensitive))
            return true;
    return false;
}

// The display the platform plugin tried, as the environment names it.
std::string DisplayTried() {
    // A platform of "wayland-egl" looks at WAYLAND_DISPLAY; any other, or none, at DISPLAY. An
    // empty variable counts as not set.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool wayland = platform && std::string(platform).starts_with("wayland");
    const char* variable = wayland ? "WAYLAND_DISPLAY" : "DISPLAY";
    const char* name = std::getenv(variable);
    if (!name || !*name)
        return std::string("a display: ") + variable + " is not set";
    return std::string("display \"") + name + "\"";
}

// The message is stored before its type is looked at, so a fatal one is searched for the display
// error too and is passed on last.
void HoldMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    heldMessages.push_back({Type, Context.file ? Context.file : "",
                            Context.function ? Context.function : "",
                            Context.category ? Context.category : "", Context.line, Text});
    if (Type != QtFatalMsg)
        return;
    if (DisplayUnreachable()) {
        std::fprintf(stderr, "%s: cannot open %s\n", program_invocation_short_name,
                     DisplayTried().c_str());
        _exit(1); // nothing has started that would need to end
    }
    // Any other fatal error goes as Qt gives it, which ends the process.
    for (const THeldMessage& m : heldMessages)
        PassOn(m);
}

} // namespace

void NeedDisplay(const std::function<void()>& Connect) {
    previousHandler = qInstallMessageHandler(HoldMessage);
    Connect();
    // Restored before the loop, so that a message raised while passing on is not added to the
    // vector being walked.
    qInstallMessageHandler(previousHandler);
    for (const THeldMessage& m : heldMessages)
        PassOn(m);
    heldMessages.clear();
}
