// The printer's identity and clock: the receipt header (DefineDadosCabecalho), the owner
// (DefineProprietario), the sealing of the detail memory (IniciaFitaDetalhe) and the clock
// (ProgramaRelogio). README.md, "Programming".
#pragma once

#include "emulator/CorbexCommands.h"

namespace emulator {

void AddIdentityCommands(CorbexCommandTable& table);

}  // namespace emulator
