/*
 * Keeps the write's result across the logging, so failed sends are logged too.
 */
#include "SendLogged.h"

#include "PortOps.h"
#include "WireCodes.h"

bool SendLogged(TStrings& Log, std::uint8_t Code) {
    const bool sent = SendByte(Code);
    Log.Add(SendLine(Code));
    return sent;
}
