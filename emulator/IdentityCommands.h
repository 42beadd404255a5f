// The printer's identity and clock: the receipt header (DefineDadosCabecalho), the owner
// (DefineProprietario), the sealing of the detail memory (IniciaFitaDetalhe) and the clock
// (ProgramaRelogio). README.md, "Programming".
#pragma once

#include "emulator/CorbexCommands.h"
#include "emulator/DateTime.h"
#include "emulator/PrinterModel.h"

namespace emulator {

// True when that date and time come before the last document's (DataUltimoDoc, HoraUltimoDoc):
// the clock may not be set there, nor a Z taken then (8071).
bool BeforeLastDocument(const PrinterModel& model, const Date& date, const TimeOfDay& time);

void AddIdentityCommands(CorbexCommandTable& table);

}  // namespace emulator
