// Non-fiscal documents of the Corbex model: the non-fiscal receipt (items under the non-fiscal
// totalizers of ReaderRegisters.h, on the coupon's sale state, paid with PagaCupom) and the linked
// receipt (credit or debit voucher) with its reversal, reprint and second copy. README.md,
// "Non-fiscal documents", lists the commands and their refusals.
#pragma once

#include <optional>

#include "emulator/CorbexCommands.h"
#include "emulator/PrinterModel.h"

namespace emulator {

// EncerraDocumento of a non-fiscal receipt: refuses one not fully paid; else
// books each live item into TotalDiaNaoFiscal[n] and CON[n] and the change. The caller then
// closes the document. nullopt when the close may go on.
std::optional<CorbexReply> FinishNonFiscalReceipt(PrinterModel& model);

// AbreCupomNaoFiscal, EmiteItemNaoFiscal, AcresceItemNaoFiscal, CancelaItemNaoFiscal,
// AbreCreditoDebito, EstornaCreditoDebito, ReimprimeViaCreditoDebito, EmiteViaCreditoDebito.
void AddNonFiscalCommands(CorbexCommandTable& table);

}  // namespace emulator
