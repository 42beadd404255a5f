// Free text, consumer identification and managerial reports of the Corbex model, and the state
// they rest on: the managerial report table (text registers NomeGerencial[n], a report is defined
// while its name is not empty; integer registers CER[n] count the openings) and the date and time
// of each Z reduction (DataReducao[n], HoraReducao[n]).
#pragma once

#include <optional>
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
// The fiscal day a Z closed opens again (DiaFechado 0) once the clock's date is after the Z's.
void ReopenDayAfterReduction(PrinterModel& model);

// The lines IdConsumidor, NomeConsumidor and EnderecoConsumidor print, those given in that order
// ("CPF/CNPJ: ", "NOME: ", "ENDERECO: " and the text); nullopt with the refusal when one given is
// not a text.
std::optional<std::string> ConsumerLines(const CorbexParameters& parameters, CorbexReply* refusal);

// ImprimeTexto, IdentificaConsumidor, AbreGerencial.
void AddSharedDocumentCommands(CorbexCommandTable& table);

}  // namespace emulator
