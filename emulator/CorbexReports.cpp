// Reports and their print image: EmiteLeituraX, EmiteLeituraMF, EmiteLeituraFitaDetalhe print on
// paper, or with Destino="S" prepare the print image that LeImpressao then serves piece by piece.
#include <functional>
#include <limits>

#include "emulator/CorbexCommands.h"
#include "emulator/DetailTape.h"
#include "emulator/Printouts.h"

namespace emulator {

namespace {

using Printout = std::function<std::string(const PrinterModel&, std::int64_t coo)>;

bool ToSerialLine(const CorbexParameters& parameters) {
  std::string destination = parameters.Text("Destino").value_or("");
  return destination == "S" || destination == "s";
}

// A date range from DataInicial/DataFinal, or a number range from the two given names.
std::optional<ReportRange> Range(const CorbexParameters& parameters, std::string_view firstName,
                                 std::string_view lastName, std::int64_t lastDefault) {
  ReportRange range;
  if (parameters.Has("DataInicial") || parameters.Has("DataFinal")) {
    auto first = parameters.DateValue("DataInicial");
    auto last = parameters.DateValue("DataFinal");
    if (!first || !last || DateKey(*first) > DateKey(*last)) return std::nullopt;
    range.byDate = true;
    range.firstDate = *first;
    range.lastDate = *last;
    return range;
  }
  auto first = parameters.Integer(firstName);
  if (!first) return std::nullopt;
  auto last = parameters.Has(lastName) ? parameters.Integer(lastName) : lastDefault;
  if (!last || *first > *last) return std::nullopt;
  range.first = *first;
  range.last = *last;
  return range;
}

TapeKind ReportTapeKind(std::string_view command) {
  if (command == "EmiteLeituraX") return TapeKind::XReading;
  if (command == "EmiteLeituraMF") return TapeKind::FiscalMemoryReading;
  return TapeKind::Other;
}

// Records the request, then prints the report or prepares its image for the serial line.
CorbexReply Report(PrinterModel& model, const CorbexParameters& parameters,
                   std::string_view command, const ReportRange& range, bool simplified,
                   const Printout& printout) {
  if (model.Document() != DocumentType::None) return Error(corbex_error::kDocumentOpen);
  bool serial = ToSerialLine(parameters);
  model.reports.push_back(PrinterModel::ReportRequest{std::string(command), parameters.Source(),
                                                      serial, range, simplified});
  std::int64_t coo = model.Count("COO") + (serial ? 0 : 1);
  std::optional<std::string> preset = model.TakeReportImage(command);
  std::string image = preset ? std::move(*preset) : printout(model, coo);
  if (serial) {
    model.PreparePrintImage(std::move(image));
  } else {
    model.PrintReport(std::move(image), ReportTapeKind(command));
  }
  return Ok();
}

CorbexReply EmiteLeituraX(PrinterModel& model, const CorbexParameters& parameters) {
  return Report(model, parameters, "EmiteLeituraX", ReportRange{}, false, XReadingPrintout);
}

CorbexReply EmiteLeituraMF(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<ReportRange> range =
      Range(parameters, "ReducaoInicial", "ReducaoFinal", std::numeric_limits<std::int64_t>::max());
  if (!range) return BadParameter("DataInicial/ReducaoInicial");
  if (parameters.Has("LeituraSimplificada") && !parameters.Boolean("LeituraSimplificada")) {
    return BadParameter("LeituraSimplificada");
  }
  bool simplified = parameters.Boolean("LeituraSimplificada").value_or(false);
  // To the serial line, dates that hold no Z are refused (unless a test gave the image).
  if (range->byDate && ToSerialLine(parameters) && !model.HasReportImage("EmiteLeituraMF") &&
      ReductionsInRange(model, *range).empty()) {
    return Error(corbex_error::kNoDateInRange);
  }
  return Report(model, parameters, "EmiteLeituraMF", *range, simplified,
                [range = *range, simplified](const PrinterModel& m, std::int64_t coo) {
                  return FiscalMemoryPrintout(m, coo, range, simplified);
                });
}

CorbexReply EmiteLeituraFitaDetalhe(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<ReportRange> range =
      Range(parameters, "COOInicial", "COOFinal", std::numeric_limits<std::int64_t>::max());
  if (!range) return BadParameter("DataInicial/COOInicial");
  std::optional<std::int64_t> owner;
  if (parameters.Has("Proprietario") && !(owner = parameters.Integer("Proprietario"))) {
    return BadParameter("Proprietario");
  }
  // To the serial line the reading is the tape itself: the documents' lines as printed.
  return Report(model, parameters, "EmiteLeituraFitaDetalhe", *range, false,
                [range = *range, owner, serial = ToSerialLine(parameters)](const PrinterModel& m,
                                                                           std::int64_t coo) {
                  return serial ? TapeImage(m, range, owner) : DetailTapePrintout(m, coo, range);
                });
}

// The next piece of the prepared image: TextoImpressao="..." with the bytes as they are; once the
// image is over (or when none was prepared) TextoImpressao="".
CorbexReply LeImpressao(PrinterModel& model, const CorbexParameters&) {
  return Ok("TextoImpressao=\"" + model.NextPrintImagePiece() + "\"");
}

}  // namespace

void AddCorbexReports(CorbexCommandTable& table) {
  table.Add("EmiteLeituraX", EmiteLeituraX);
  table.Add("EmiteLeituraMF", EmiteLeituraMF);
  table.Add("EmiteLeituraFitaDetalhe", EmiteLeituraFitaDetalhe);
  table.Add("LeImpressao", LeImpressao);
}

}  // namespace emulator
