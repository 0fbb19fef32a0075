#include "TransactionState.h"

HANDLE PortHandle = 0;
std::uint8_t TxByte = 0;
std::int32_t DecisionPending = 0;
std::int32_t BillValue = 0;
std::int32_t EscrowActive = 0;
std::int32_t CreditCount = 0;
TEscrowReportHeld EscrowReportHeld;

void ResetTransactionState() {
    TxByte = 0;
    DecisionPending = 0;
    BillValue = 0;
    EscrowActive = 0;
    CreditCount = 0;
    EscrowReportHeld = {};
}
