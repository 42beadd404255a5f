// Free text, consumer identification and managerial reports of the Corbex model, and the state
// they rest on: the managerial report table (text registers NomeGerencial[n], a report is defined
// while its name is not empty; integer registers CER[n] count the openings) and the date and time
// of each Z reduction (DataReducao[n], HoraReducao[n]).
#pragma once

#include <string>

#include "emulator/CorbexCommands.h"
#include "emulator/DateTime.h"
#include "emulator/PrinterModel.h"

namespace emulator {

inline constexpr int kManagerialReports = 20;

// Defines report index with name; an empty name leaves it undefined.
void DefineManagerialReport(PrinterModel& model, int index, std::string name);
bool ManagerialReportDefined(const PrinterModel& model, int index);

// One more Z reduction made at when: CRZ + 1 and DataReducao[CRZ], HoraReducao[CRZ].
void RecordReduction(PrinterModel& model, const DateTime& when);

// ImprimeTexto, IdentificaConsumidor, AbreGerencial.
void AddSharedDocumentCommands(CorbexCommandTable& table);

}  // namespace emulator
