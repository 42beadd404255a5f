// Programming of the Corbex model: register writes (EscreveTexto, EscreveInteiro), the table
// definitions (DefineAliquota, DefineDepartamento, DefineNaoFiscal, DefineGerencial,
// DefineMeioPagamento) and daylight saving (AcertaHorarioVerao). The tables themselves are those
// of CouponCommands.h, ReaderRegisters.h and DocumentCommands.h. README.md, "Programming".
#pragma once

#include "emulator/CorbexCommands.h"
#include "emulator/PrinterModel.h"

namespace emulator {

// The first tax-rate slot not programmed, kTaxRateSlots when every slot is.
int NextFreeTaxRateSlot(const PrinterModel& model);

// A fresh model: NomeMoedaPlural "Reais", NomeMoedaSingular "Real", EspacamentoLinhas 0,
// ImprimeItem1Linha 0, BaudRate 115200, AliquotaDisponivel the first free slot. Called after the
// coupon tables are programmed.
void ProgramSettingsDefaults(PrinterModel& model);

void AddProgrammingCommands(CorbexCommandTable& table);

}  // namespace emulator
