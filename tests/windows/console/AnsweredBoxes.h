// Answers the message boxes that the window's thread shows while it is alive, and keeps their
// texts. A box is read as its dialog is set up and its button pressed with a posted message, so
// that nothing waits on the clock.
#pragma once

#include "vcl/System.h"

#include <vector>

struct TAnsweredBox {
    String Title;
    String Text;
};

class TAnsweredBoxes {
public:
    TAnsweredBoxes();
    ~TAnsweredBoxes();
    TAnsweredBoxes(const TAnsweredBoxes&) = delete;
    TAnsweredBoxes& operator=(const TAnsweredBoxes&) = delete;

    const std::vector<TAnsweredBox>& Boxes() const { return FBoxes; }

private:
    std::vector<TAnsweredBox> FBoxes;
    void* FHook;
};
