/*
 * Writes each report as one line on stderr, led by the program name. Error numbers come in as
 * arguments, so callers read errno before anything here can change it.
 */
#include "PortDiagnostics.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* ProgramName = "ba-console";

// An empty name is shown as "" so that the line still reads as "program: what: why".
const char* Shown(const char* PortName) {
    return *PortName != '\0' ? PortName : "\"\"";
}

} // namespace

void ReportToOperator(const char* Text) {
    std::fprintf(stderr, "%s: %s\n", ProgramName, Text);
}

void ReportOpenFailure(const char* PortName, int Error) {
    // Writing to stderr may itself change errno, so a caller that still needs it afterwards
    // restores it, as OpenPort does.
    std::fprintf(stderr, "%s: %s: %s\n", ProgramName, Shown(PortName), std::strerror(Error));
}

void ReportUnreadableSettings(const char* PortName, const char* PortSettings) {
    std::fprintf(stderr, "%s: %s: settings \"%s\" cannot be read\n", ProgramName, Shown(PortName),
                 PortSettings);
}

void ReportRefusedSettings(const char* PortName, const char* PortSettings, int Error) {
    std::fprintf(stderr, "%s: %s: settings \"%s\" refused: %s\n", ProgramName, Shown(PortName),
                 PortSettings, std::strerror(Error));
}
