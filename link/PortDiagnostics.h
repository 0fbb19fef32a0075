// What the operator reads on standard error when the port does not open or does not take its
// settings, in the usual "program: what: why" form. The message boxes stay as they are.
#pragma once

// "ba-console: PORT: reason" with the system's reason for errno.
void ReportOpenFailure(const char* PortName, int Error);

// "ba-console: PORT: settings "SETTINGS" cannot be read".
void ReportUnreadableSettings(const char* PortName, const char* PortSettings);

// "ba-console: PORT: settings "SETTINGS" refused: reason" with the system's reason for errno.
void ReportRefusedSettings(const char* PortName, const char* PortSettings, int Error);
