#include "SendLogged.h"

#include "PortOps.h"
#include "WireCodes.h"

void SendLogged(TStrings& Log, std::uint8_t Code) {
    SendByte(Code);
    Log.Add(SendLine(Code));
}
