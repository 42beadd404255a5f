// The Z reduction that closes the fiscal day (EmiteReducaoZ) and the departments report printed
// into a managerial report (ImprimeDadosDepartamento).
#include <algorithm>
#include <optional>
#include <string>

#include "emulator/CorbexCommands.h"
#include "emulator/CouponCommands.h"
#include "emulator/DetailTape.h"
#include "emulator/DocumentCommands.h"
#include "emulator/IdentityCommands.h"
#include "emulator/Printouts.h"

namespace emulator {

namespace {

// Runs as the paper callback of PrintReduction, before the day totals are cleared, so the amounts
// are read straight from the registers. The escape byte stands in a literal of its own because the
// E after it would be read as another hex digit.
std::string ReductionPrintout(const PrinterModel& model, std::int64_t coo) {
  const std::string title = "REDU\x80\xC7O Z";
  return DocumentHeader(model, coo) +
         "\x1B"
         "E1" +
         std::string((kPrintColumns - title.size()) / 2, ' ') + title +
         "\n\x1B"
         "E0" +
         LeftRight("CRZ:", ItemLabel(static_cast<std::size_t>(model.Count("CRZ")))) +
         LeftRight("VENDA BRUTA:", PrintedMoney(model.Money("TotalDiaVendaBruta").value_or(0))) +
         LeftRight("GRANDE TOTAL:", PrintedMoney(model.Money("GT").value_or(0))) +
         DocumentTrailer(model);
}

// Hora (optional) sets the clock first; Operador (optional) is printed. Refused while a document is
// in issue and once the day is closed.
CorbexReply EmiteReducaoZ(PrinterModel& model, const CorbexParameters& parameters) {
  // Parameters are checked before the state, and the state before anything changes, so a refused
  // request leaves the clock, the reports and the counters as they were.
  std::optional<TimeOfDay> time = parameters.TimeValue("Hora");
  if (parameters.Has("Hora") && !time) return BadParameter("Hora");
  std::optional<std::string> operatorName = parameters.Text("Operador");
  if (parameters.Has("Operador") && !operatorName) return BadParameter("Operador");
  if (model.Document() != DocumentType::None) return Error(corbex_error::kDocumentOpen);
  if (model.Indicator("DiaFechado").value_or(0) != 0) return Error(corbex_error::kDayClosed);
  // Hora is compared on the current date, since the request changes only the time.
  if (time && BeforeLastDocument(model, model.Now().date, *time)) {
    return Error(corbex_error::kClockBeforeLastDocument);
  }
  // The clock is set before PrintReduction takes model.Now(), so the Z carries the requested time.
  if (time) model.SetTimeOfDay(*time);
  model.reports.push_back(
      PrinterModel::ReportRequest{"EmiteReducaoZ", parameters.Source(), false, {}, false});
  // Stops at 0 instead of going negative.
  model.SetInteger("CRZRestantes", std::max<std::int64_t>(model.Count("CRZRestantes") - 1, 0));
  // The lambda borrows operatorName by reference, which holds because PrintReduction calls it
  // before returning. The name is also passed to PrintReduction itself, which prints it on the
  // tape's copy.
  PrintReduction(model, operatorName.value_or(""), [&](const PrinterModel& m, std::int64_t coo) {
    std::string image = ReductionPrintout(m, coo);
    if (operatorName && !operatorName->empty()) {
      image += "OPERADOR: " + LiteralText(*operatorName) + "\n";
    }
    return image;
  });
  return Ok();
}

// One line per department programmed: number and name, quantity sold (three decimals) and amount.
CorbexReply ImprimeDadosDepartamento(PrinterModel& model, const CorbexParameters&) {
  if (model.Document() != DocumentType::ManagerialReport) {
    return Error(corbex_error::kNoDocumentOpen, "Nenhum relatorio gerencial em emissao");
  }
  std::string image = "DEPARTAMENTOS\n";
  for (int index = 0; index < kDepartments; ++index) {
    // A department without a name is left out, and the others keep their own numbers.
    std::string name = model.Text(Indexed("NomeDepartamento", index)).value_or("");
    if (name.empty()) continue;
    // The register holds ten-thousandths, as the money registers do: 25000 becomes 2500
    // thousandths and prints as 2,500.
    std::int64_t quantity =
        model.Money(Indexed("TotalDiaQuantidadeVendasDepartamento", index)).value_or(0) / 10;
    std::string printedQuantity = std::to_string(quantity / 1000) + "," +
                                  ItemLabel(static_cast<std::size_t>(quantity % 1000));
    image += LeftRight(
        ItemLabel(static_cast<std::size_t>(index)) + " " + LiteralText(name),
        printedQuantity + " " +
            PrintedMoney(
                model.Money(Indexed("TotalDiaValorVendasDepartamento", index)).value_or(0)));
  }
  model.PrintInDocument(image);
  return Ok();
}

}  // namespace

void AddDayReports(CorbexCommandTable& table) {
  table.Add("EmiteReducaoZ", EmiteReducaoZ);
  table.Add("ImprimeDadosDepartamento", ImprimeDadosDepartamento);
}

}  // namespace emulator
