// What the operator is told of a journal's notice: a message box's message and the further text
// under it, and the line on standard error.
#pragma once

#include "JournalNotice.h"

#include "vcl/System.h"

struct TJournalNoticeText {
    String Message;
    String Further;
    String ErrorLine; // after "ba-console: "
};

TJournalNoticeText TextOf(const TJournalNotice& Notice);
