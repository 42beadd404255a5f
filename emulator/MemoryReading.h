// The printer's fiscal memory (MF) and detail memory (MFD) as the binary reading of libLeitura.so
// fetches them: record text in the format of outside/memory/BinaryMemory.h, built from
// the model at each request, served in blocks by the private command LeMemoriaBinaria.
#pragma once

#include <string>

#include "emulator/CorbexCommands.h"
#include "emulator/PrinterModel.h"

namespace emulator {

// Identity, user, counters at this moment, and each Z with its partial totalizers.
std::string FiscalMemoryText(const PrinterModel& model);
// Each document of the detail tape: COO, kind, date, time, print image.
std::string DetailMemoryText(const PrinterModel& model);

// LeMemoriaBinaria Memoria="MF"|"MFD" Bloco=n -> TotalBlocos=N Dados="<hex of block n>".
void AddMemoryReadingCommands(CorbexCommandTable& table);

}  // namespace emulator
