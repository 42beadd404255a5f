#include "emulator/IdentityCommands.h"

#include <cstdint>
#include <optional>
#include <string>

#include "emulator/ProgrammingCommands.h"

namespace emulator {

namespace {

std::int64_t Instant(const Date& date, const TimeOfDay& time) {
  return std::int64_t{DateKey(date)} * 1000000 + time.hour * 10000 + time.minute * 100 +
         time.second;
}

// The header text as received (line breaks and escape bytes kept) becomes the stored Cliche that
// LeTexto gives back; Loja and ECF the store and till numbers. Logo parameters are taken and
// ignored.
CorbexReply DefineDadosCabecalho(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<std::int64_t> store = parameters.Integer("Loja");
  if (!store || *store < 0) return BadParameter("Loja");
  std::optional<std::int64_t> till = parameters.Integer("ECF");
  if (!till || *till < 0) return BadParameter("ECF");
  std::optional<std::string> header = parameters.Text("TextoCabecalho");
  if (!header) return BadParameter("TextoCabecalho");
  if (DocumentInIssue(model)) return Error(corbex_error::kDocumentOpen);
  model.SetText("Cliche", *header);
  model.SetInteger("Loja", *store);
  model.SetInteger("ECF", *till);
  return Ok();
}

// The owner: CNPJ, IE (and IM when given) with the owner's password; technical intervention only.
// Each programming counts one more owner.
CorbexReply DefineProprietario(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<std::string> cnpj = parameters.Text("CNPJ");
  if (!cnpj || cnpj->empty()) return BadParameter("CNPJ");
  std::optional<std::string> ie = parameters.Text("InscricaoEstadual");
  if (!ie || ie->empty()) return BadParameter("InscricaoEstadual");
  if (!parameters.Has("Senha")) return BadParameter("Senha");
  if (DocumentInIssue(model)) return Error(corbex_error::kDocumentOpen);
  if (!InTechnicalIntervention(model)) return OutsideIntervention();
  model.SetText("CNPJ", *cnpj);
  model.SetText("IE", *ie);
  model.SetText("IM", parameters.Text("InscricaoMunicipal").value_or(""));
  model.Increment("ContadorProprietarios");
  return Ok();
}

// Sealing of the detail memory: its serial number and the owner data given; technical
// intervention only.
CorbexReply IniciaFitaDetalhe(PrinterModel& model, const CorbexParameters& parameters) {
  if (DocumentInIssue(model)) return Error(corbex_error::kDocumentOpen);
  if (!InTechnicalIntervention(model)) return OutsideIntervention();
  const std::pair<const char*, const char*> fields[] = {{"NumSerie", "NumeroSerieMFD"},
                                                        {"CNPJ", "CNPJ"},
                                                        {"InscricaoEstadual", "IE"},
                                                        {"InscricaoMunicipal", "IM"}};
  for (const auto& [parameter, text] : fields) {
    if (std::optional<std::string> value = parameters.Text(parameter)) model.SetText(text, *value);
  }
  return Ok();
}

// Sets the clock (it then stands still, as a set clock does); never before the last document.
CorbexReply ProgramaRelogio(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<Date> date = parameters.DateValue("Data");
  if (!date) return BadParameter("Data");
  std::optional<TimeOfDay> time = parameters.TimeValue("Hora");
  if (!time) return BadParameter("Hora");
  if (DocumentInIssue(model)) return Error(corbex_error::kDocumentOpen);
  if (BeforeLastDocument(model, *date, *time)) return Error(corbex_error::kClockBeforeLastDocument);
  model.SetClock({*date, *time});
  return Ok();
}

}  // namespace

bool BeforeLastDocument(const PrinterModel& model, const Date& date, const TimeOfDay& time) {
  std::optional<Date> lastDate = model.DateRegister("DataUltimoDoc");
  std::optional<TimeOfDay> lastTime = model.TimeRegister("HoraUltimoDoc");
  return lastDate && lastTime && Instant(date, time) < Instant(*lastDate, *lastTime);
}

void AddIdentityCommands(CorbexCommandTable& table) {
  table.Add("DefineDadosCabecalho", DefineDadosCabecalho);
  table.Add("DefineProprietario", DefineProprietario);
  table.Add("IniciaFitaDetalhe", IniciaFitaDetalhe);
  table.Add("ProgramaRelogio", ProgramaRelogio);
}

}  // namespace emulator
