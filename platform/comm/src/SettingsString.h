// The settings strings of the Windows "mode" command, as BuildCommDCBA reads them.
#pragma once

#include "comm/Comm.h"

#include <string_view>

// Applies `text` to `dcb`: positional "baud[,parity[,data[,stop[,x|p]]]]" or keywords
// "baud=... parity=... data=... stop=... xon= octs= odsr= dtr= rts= idsr= to=", either behind
// an optional "COMn:" and in any case. Only the named fields change, and baud 110 without a
// stop field also sets two stop bits. Returns false, with `dcb` untouched, when the text does
// not parse.
bool ApplySettingsString(std::string_view text, DCB& dcb);
