// What the counter, total, identity and status readers of the host look at, beyond the plain
// registers: the live indicator word, the non-fiscal totalizer table, the managerial-report name
// lookup and what a Z reduction leaves behind (VendaBrutaReducao[n] ..., DadosUltimaReducaoZ).
// README.md, "Readers", lists them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "emulator/CorbexCommands.h"
#include "emulator/DateTime.h"
#include "emulator/PrinterModel.h"

namespace emulator {

// Bits of the integer register Indicadores.
namespace indicator_bit {
inline constexpr std::int64_t kTechnicalIntervention = 0x0001;  // indicator IntervencaoTecnica
inline constexpr std::int64_t kDayClosed = 0x0020;              // indicator DiaFechado
inline constexpr std::int64_t kDayOpen = 0x0040;                // kept: set by the day's first
                                                                // document, cleared by a Z
inline constexpr std::int64_t kReductionPending = 0x0080;       // day open on an earlier date
inline constexpr std::int64_t kPaperOut = 0x0100;               // indicator SemPapel
inline constexpr std::int64_t kDocumentOpen = 0x0400;           // a document in issue
inline constexpr std::int64_t kLive =
    kTechnicalIntervention | kDayClosed | kReductionPending | kPaperOut | kDocumentOpen;
}  // namespace indicator_bit

// The word as read: the stored register without its live bits, plus the live bits as the state
// gives them now. PrinterModel::Integer("Indicadores") answers with it.
std::int64_t IndicatorWord(const PrinterModel& model, std::int64_t stored);

// The fiscal state as read: a fiscal coupon being paid is ESTADO_PAGAMENTO, one with a subtotal
// surcharge or discount ESTADO_TOTALIZANDO; otherwise the stored text.
// PrinterModel::Text("NomeEstadoFiscal") answers with it.
std::string FiscalStateText(const PrinterModel& model, std::string stored);

// Non-fiscal totalizer n (0 to 14): text register NomeNaoFiscal[n], defined while not empty; its
// day amount is the money register TotalDiaNaoFiscal[n], its count the integer register CON[n].
inline constexpr int kNonFiscalTotalizers = 15;
void DefineNonFiscalTotalizer(PrinterModel& model, int index, std::string name);
std::optional<std::string> NonFiscalTotalizerName(const PrinterModel& model, int index);

// A fresh model: COOInicioDia 0; non-fiscal totalizers 0 "Suprimento" and 1 "Sangria" with their
// amounts and counts at zero; CER[0] to CER[19] at zero; DadosUltimaReducaoZ as before any
// reduction.
void ProgramReaderDefaults(PrinterModel& model);

// What a Z reduction keeps of the day, under the new CRZ n (RecordReduction calls it once CRZ and
// the reduction's date are set): VendaBrutaReducao[n], CancelamentosICMSReducao[n],
// CancelamentosISSQNReducao[n], DescontosReducao[n], DescontosISSQNReducao[n],
// AcrescimosReducao[n], AcrescimosISSQNReducao[n] from the day totals; DadosUltimaReducaoZ; and
// the fiscal day closed (bit kDayOpen cleared). The day totals themselves are left as they are.
void CloseFiscalDay(PrinterModel& model, const Date& reductionDate);

// The 616-character text of DadosUltimaReducaoZ from the model's current totals and counters,
// with movement (ddmmyy) as the date of movement.
std::string LastReductionData(const PrinterModel& model, const std::string& movement);

// LeNaoFiscal (CodNaoFiscal or NomeNaoFiscal) and LeGerencial (CodGerencial).
void AddReaderCommands(CorbexCommandTable& table);

}  // namespace emulator
