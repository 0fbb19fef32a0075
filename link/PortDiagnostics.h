// What the operator reads on standard error, in the usual "program: what: why" form: the port
// that does not open or does not take its settings, and the console's other remarks. The message
// boxes stay as they are.
#pragma once

// "ba-console: TEXT".
void ReportToOperator(const char* Text);

// "ba-console: PORT: reason" with the system's reason for errno.
void ReportOpenFailure(const char* PortName, int Error);

// "ba-console: PORT: settings "SETTINGS" cannot be read".
void ReportUnreadableSettings(const char* PortName, const char* PortSettings);

// "ba-console: PORT: settings "SETTINGS" refused: reason" with the system's reason for errno.
void ReportRefusedSettings(const char* PortName, const char* PortSettings, int Error);
