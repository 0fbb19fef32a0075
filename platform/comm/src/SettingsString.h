// The settings strings of the Windows "mode" command, as BuildCommDCBA reads them.
#pragma once

#include "comm/Comm.h"

#include <string_view>

// Applies `text` to `dcb` by the rules that comm/Comm.h gives for BuildCommDCBA. Returns false,
// with `dcb` untouched, when the text does not parse.
bool ApplySettingsString(std::string_view text, DCB& dcb);
