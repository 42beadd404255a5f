// Document and paper commands: EncerraDocumento (a fiscal coupon or non-fiscal receipt must be
// paid first, CouponCommands.cpp, NonFiscalCommands.cpp), AvancaPapel, CortaPapel.
#include "emulator/CorbexCommands.h"
#include "emulator/CouponCommands.h"
#include "emulator/NonFiscalCommands.h"

namespace emulator {

namespace {

// Checks everything that can refuse the command before closing, so each refusal returned here
// leaves CloseDocument uncalled.
CorbexReply EncerraDocumento(PrinterModel& model, const CorbexParameters& parameters) {
  if (model.Document() == DocumentType::None) return Error(corbex_error::kNoDocumentOpen);
  // Operador is optional, but when given it must be quoted. Without this check a bare value would
  // reach value_or below and pass for an absent one.
  if (parameters.Has("Operador") && !parameters.Text("Operador")) return BadParameter("Operador");
  if (model.Document() == DocumentType::FiscalCoupon) {
    // An empty optional means the coupon may be closed; a reply inside it is the refusal, passed
    // on unchanged.
    if (std::optional<CorbexReply> refusal = FinishCoupon(model)) return *refusal;
  }
  if (model.Document() == DocumentType::NonFiscalReceipt) {
    if (std::optional<CorbexReply> refusal = FinishNonFiscalReceipt(model)) return *refusal;
  }
  model.CloseDocument(parameters.Text("Operador").value_or(""));
  return Ok();
}

// Avanco is required and must be a bare whole number; zero is accepted and adds nothing. The
// amounts add up in the model over successive commands.
CorbexReply AvancaPapel(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<std::int64_t> amount = parameters.Integer("Avanco");
  if (!amount || *amount < 0) return BadParameter("Avanco");
  model.paperAdvanced += *amount;
  return Ok();
}

// TipoCorte may be left out. When present it is only checked to be a whole number, and an accepted
// command counts one cut whatever its value.
CorbexReply CortaPapel(PrinterModel& model, const CorbexParameters& parameters) {
  if (parameters.Has("TipoCorte") && !parameters.Integer("TipoCorte")) {
    return BadParameter("TipoCorte");
  }
  ++model.cuts;
  return Ok();
}

}  // namespace

void AddCorbexDocumentCommands(CorbexCommandTable& table) {
  table.Add("EncerraDocumento", EncerraDocumento);
  table.Add("AvancaPapel", AvancaPapel);
  table.Add("CortaPapel", CortaPapel);
}

}  // namespace emulator
