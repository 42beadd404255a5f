// The cheque station: a cheque is inserted by a test (InsertCheque) with its CMC7 line, which
// turns the indicator SensorCheque on and lets LeTexto NomeTexto="CMC7Documento" read the line;
// ImprimeCheque prints on it and releases it. Without a cheque both answer 8062.
#pragma once

#include <string>

#include "emulator/CorbexCommands.h"
#include "emulator/PrinterModel.h"

namespace emulator {

void InsertCheque(PrinterModel& model, std::string cmc7);
// The cheque taken out unprinted.
void RemoveCheque(PrinterModel& model);

// ImprimeCheque, and the CMC7 reading in front of LeTexto (add after the register readings).
void AddChequeCommands(CorbexCommandTable& table);

}  // namespace emulator
