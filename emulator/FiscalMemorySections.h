// The sections of the complete fiscal-memory reading, between its range lines and the list of Z
// reductions, at the columns a host cuts them by (print image, printer code page):
//   "REINICIO  OPERAÇÃO:": two interventions per line (condensed, 57 columns), each the CRO
//     (columns 1-3 / 27-29), "#" when memory was lost (4 / 30), date (6-15 / 32-41) and time
//     (17-24 / 43-50), from the date and time registers DataReinicio[n], HoraReinicio[n] of each
//     CRO n (interventions without a date are not listed) and the integer PerdaReinicio[n];
//   "IMPRESSÃO FITA DETALHE": per detail-tape print n = 1, 2 ... while the date register
//     DataImpressaoFita[n] exists: date (1-10), first COO (24-29) and last COO (36-41) of
//     COOInicialImpressaoFita[n] and COOFinalImpressaoFita[n], then "CNPJ:" + the user's CNPJ;
//   "USUÁRIOS": "Usuario:" + user order (ContadorProprietarios, 9-10) + CRO (17-19) + the date
//     (22-31) and time (34-41) of the text register DataHoraUsuario (default DataHoraGravacaoSW),
//     then "CNPJ:" and "IE:" lines with the value at column 8;
//   "CODIFICAÇÃO GT:": "a partir de" + date (13-22) + time (24-31) of DataHoraGravacaoSW, then
//     the ten characters of CodificacaoGT (default "0123456789") at columns 3, 8 ... 48;
//   "SOFTWARE BÁSICO:": VersaoSW (1-9), date (10-19) and time (23-30) of DataHoraGravacaoSW;
//   "MOEDA:" + SimboloMoeda (7-10) + the date (12-21) and time (23-30) of DataHoraGravacaoSW;
//   "MFD: " + NumeroSerieMFD.
// The values come from the functions below, which the binary reading's fiscal-memory records
// (MemoryReading.h) use too, so both tell the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "emulator/PrinterModel.h"

namespace emulator {

std::string CompleteReadingSections(const PrinterModel& model);

struct Intervention {
  std::int64_t cro = 0;
  Date date;
  TimeOfDay time;
  bool lostMemory = false;
};
// The interventions with a date, by CRO.
std::vector<Intervention> Interventions(const PrinterModel& model);

struct TapePrint {
  Date date;
  std::int64_t firstCoo = 0, lastCoo = 0;
};
// The detail-tape prints, in order (the n-th is number n).
std::vector<TapePrint> TapePrints(const PrinterModel& model);

// "dd/mm/yyyy" and "hh:mm:ss" of a text register kept as "dd/mm/yyyy hh:mm:ss" (empty when the
// register is).
struct Recorded {
  std::string date, time;
};
// When the user was recorded: DataHoraUsuario, else DataHoraGravacaoSW.
Recorded UserRecordedAt(const PrinterModel& model);
// When the basic software was recorded: DataHoraGravacaoSW.
Recorded SoftwareRecordedAt(const PrinterModel& model);
// The ten characters of the grand-total coding: CodificacaoGT, default "0123456789".
std::string GrandTotalCoding(const PrinterModel& model);

}  // namespace emulator
