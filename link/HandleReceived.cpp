// The window's reaction to what the receiver hands over: the conversation takes it, the window
// shows the result.
#include "HandleReceived.h"

#include "Unit1.h"

void HandleReceived(const std::uint8_t* Buffer, int Count) {
    Form1->Conversation().Received(Buffer, Count);
}

void HandleLinkLost() {
    Form1->Conversation().DeviceLost();
}
