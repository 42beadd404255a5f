/*
 * Keeps the cheque station's state in the PrinterModel as one indicator and one text, set together
 * when a cheque goes in and cleared together when it comes out. Printing checks the parameters
 * first, then the cheque, then records the request and releases the cheque. The CMC7 reading wraps
 * whatever LeTexto handler the table already holds, so registration order matters.
 */
#include "emulator/ChequeCommands.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace emulator {

namespace {

constexpr const char* kSensor = "SensorCheque";
constexpr const char* kCmc7 = "CMC7Documento";

constexpr std::array<std::string_view, 15> kPositions = {
    "HPosAno",           "HPosCidade",     "HPosDia",           "HPosExtensoLinha1",
    "HPosExtensoLinha2", "HPosFavorecido", "HPosMes",           "HPosMsgLinha1",
    "HPosValor",         "VPosCidade",     "VPosExtensoLinha1", "VPosExtensoLinha2",
    "VPosFavorecido",    "VPosMsgLinha1",  "VPosValor"};

bool ChequeInserted(const PrinterModel& model) {
  return model.Indicator(kSensor).value_or(0) != 0;
}

// Valor (2 decimals, above zero) and Data are required; Cidade, Favorecido, the two message lines
// and the positions (whole numbers) may be left out.
CorbexReply ImprimeCheque(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<std::int64_t> value = parameters.Decimal("Valor", 2);
  if (!value) return BadParameter("Valor");
  if (*value <= 0) return Error(corbex_error::kBadAmount);
  if (!parameters.DateValue("Data")) return BadParameter("Data");
  for (const char* text : {"Cidade", "Favorecido", "MensagemDocLinha1", "MensagemDocLinha2"}) {
    if (parameters.Has(text) && !parameters.Text(text)) return BadParameter(text);
  }
  for (std::string_view position : kPositions) {
    if (parameters.Has(position) && !parameters.Integer(position)) return BadParameter(position);
  }
  // Looked at after the parameters, so a bad parameter is reported even when the station is empty.
  if (!ChequeInserted(model)) return Error(corbex_error::kNoCheque);
  model.cheques.push_back(parameters.Source());
  // Printing uses the cheque up: another ImprimeCheque or CMC7 reading needs a new InsertCheque
  // first.
  RemoveCheque(model);
  return Ok();
}

}  // namespace

void InsertCheque(PrinterModel& model, std::string cmc7) {
  model.SetIndicator(kSensor, 1);
  model.SetText(kCmc7, std::move(cmc7));
}

void RemoveCheque(PrinterModel& model) {
  model.SetIndicator(kSensor, 0);
  model.EraseRegister(kCmc7);
}

void AddChequeCommands(CorbexCommandTable& table) {
  table.Add("ImprimeCheque", ImprimeCheque);
  const CorbexHandler* reading = table.Find("LeTexto");
  // Copied by value before the wrapper is added under the same name, so the wrapper keeps the
  // earlier handler; without one, other texts are answered as an unknown command.
  CorbexHandler readText = reading ? *reading : CorbexHandler();
  table.Add("LeTexto", [readText](PrinterModel& model, const CorbexParameters& parameters) {
    if (parameters.Text("NomeTexto") == kCmc7 && !ChequeInserted(model)) {
      return Error(corbex_error::kNoCheque);
    }
    return readText ? readText(model, parameters) : Error(corbex_error::kUnknownCommand);
  });
}

}  // namespace emulator
