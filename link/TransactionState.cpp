/*
 * Defines the port's shared state; a zero handle counts as not open in OpenPort.
 */
#include "TransactionState.h"

HANDLE PortHandle = 0;
std::uint8_t TxByte = 0;
