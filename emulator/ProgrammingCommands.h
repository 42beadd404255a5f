// Programming of the Corbex model: register writes (EscreveTexto, EscreveInteiro), the table
// definitions (DefineAliquota, DefineDepartamento, DefineNaoFiscal, DefineGerencial,
// DefineMeioPagamento) and deletions (ExcluiAliquota, ExcluiMeioPagamento, ExcluiDepartamento,
// ExcluiGerencial, ExcluiNaoFiscal), and daylight saving (AcertaHorarioVerao). A new entry may be
// defined at any time; changing or deleting a programmed one needs technical intervention. The
// tables themselves are those of CouponCommands.h, ReaderRegisters.h and DocumentCommands.h.
// README.md, "Programming".
#pragma once

#include "emulator/CorbexCommands.h"
#include "emulator/PrinterModel.h"

namespace emulator {

// Tables, identity and clock change only while no document is in issue.
bool DocumentInIssue(const PrinterModel& model);

// Technical intervention: indicator IntervencaoTecnica (bit 0x0001 of Indicadores), set by tests.
bool InTechnicalIntervention(const PrinterModel& model);
// The refusal of a change that needs technical intervention.
CorbexReply OutsideIntervention();

// The description given with the slot's definition (empty when none).
std::string TaxRateDescription(const PrinterModel& model, int slot);

// The first tax-rate slot not programmed, kTaxRateSlots when every slot is.
int NextFreeTaxRateSlot(const PrinterModel& model);

// A fresh model: NomeMoedaPlural "Reais", NomeMoedaSingular "Real", EspacamentoLinhas 0,
// ImprimeItem1Linha 0, BaudRate 115200, AliquotaDisponivel the first free slot. Called after the
// coupon tables are programmed.
void ProgramSettingsDefaults(PrinterModel& model);

void AddProgrammingCommands(CorbexCommandTable& table);

}  // namespace emulator
