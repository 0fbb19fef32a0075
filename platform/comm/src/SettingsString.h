// The settings strings of the Windows "mode" command, as BuildCommDCBA reads them.
#pragma once

#include "comm/Comm.h"

#include <string_view>

// Applies `text` to `dcb`, behind an optional "COMn" (n not 0) and colon, in any case:
// - positional "baud[,parity[,data[,stop[,x|p]]]]", blanks allowed around every field and comma;
//   the flow control fields are always set, from the x or p or from their absence;
// - keywords "baud=... parity=... data=... stop=... xon= octs= odsr= dtr= rts= idsr= to=",
//   separated by blanks, with no blank before the first nor around "="; without "stop=" the
//   string sets one stop bit (two at 110 baud).
// Any decimal speed is taken as written. Only the fields named above change; in the positional
// form baud 110 without a stop field also sets two stop bits. Returns false, with `dcb`
// untouched, when the text does not parse.
bool ApplySettingsString(std::string_view text, DCB& dcb);
