/*
 * Carries out the free-text, consumer and managerial-report commands on the printer model and
 * keeps the registers behind report names and Z reductions. The handlers check their parameters,
 * then the state of the open document, and print last, so a refusal comes before anything reaches
 * the paper. RecordReduction and ReopenDayAfterReduction work as a pair: the first stores the Z's
 * date under the new CRZ, and the second compares the clock with that date to decide whether the
 * closed day may open again.
 */
#include "emulator/DocumentCommands.h"

#include <optional>
#include <string_view>

#include "emulator/CouponState.h"
#include "emulator/DetailTape.h"
#include "emulator/Printouts.h"
#include "emulator/ReaderRegisters.h"

namespace emulator {

namespace {

std::string ReportName(int index) {
  return "NomeGerencial[" + std::to_string(index) + "]";
}

// A printed text: the two characters "\n" break the line; the image gets a line feed at the end.
std::string PrintedText(std::string_view text) {
  std::string image;
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t mark = text.find("\\n", at);
    std::size_t end = mark == std::string_view::npos ? text.size() : mark;
    // A piece ended by a mark prints even when empty, so two marks in a row give a blank line. An
    // empty rest after the last mark adds nothing: "A\nB" gives two lines, "A\n" one, and an empty
    // text no image at all.
    if (end > at || mark != std::string_view::npos) {
      image += LiteralText(text.substr(at, end - at)) + "\n";
    }
    if (mark == std::string_view::npos) break;
    at = mark + 2;
  }
  return image;
}

CorbexReply ImprimeTexto(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<std::string> text = parameters.Text("TextoLivre");
  if (!text) return BadParameter("TextoLivre");
  if (model.Document() == DocumentType::None) return Error(corbex_error::kNoDocumentOpen);
  // A coupon's or a receipt's free text goes after its payment: a close the printer then refuses
  // for short payment leaves nothing printed.
  const bool paidDocument = model.Document() == DocumentType::FiscalCoupon ||
                            model.Document() == DocumentType::NonFiscalReceipt;
  const SaleState& sale = model.coupon.sale;
  // Paying the exact total is enough: with a total of 1000, 999 paid is refused and 1000 passes. A
  // managerial report skips this test, having no sale to pay.
  if (paidDocument && (!sale.paying || sale.Paid() < sale.Total())) {
    return Error(corbex_error::kPaymentIncomplete);
  }
  model.PrintInDocument(PrintedText(*text));
  return Ok();
}

CorbexReply IdentificaConsumidor(PrinterModel& model, const CorbexParameters& parameters) {
  CorbexReply refusal;
  std::optional<std::string> image = ConsumerLines(parameters, &refusal);
  if (!image) return refusal;
  // Each parameter given adds at least its label and a line feed, so an empty image means that
  // none of the three was given.
  if (image->empty()) return BadParameter("IdConsumidor");
  if (model.Document() != DocumentType::FiscalCoupon) {
    return Error(corbex_error::kNoDocumentOpen, "Nenhum cupom fiscal em emissao");
  }
  model.PrintInDocument(*image);
  // The address goes to the paper image only; the tape is told just the id and the name.
  TapeConsumer(model, parameters.Text("IdConsumidor"), parameters.Text("NomeConsumidor"));
  return Ok();
}

CorbexReply AbreGerencial(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<std::int64_t> index = parameters.Integer("CodGerencial");
  // Valid indexes run from 0 to 19. The test is made on the 64-bit value, so the narrowing below
  // cannot change it.
  if (!index || *index < 0 || *index >= kManagerialReports) return BadParameter("CodGerencial");
  if (model.Document() != DocumentType::None) return Error(corbex_error::kDocumentOpen);
  int report = static_cast<int>(*index);
  if (!ManagerialReportDefined(model, report)) {
    return Error(corbex_error::kUndefinedManagerialReport,
                 "Relatorio gerencial " + std::to_string(report) + " nao definido");
  }
  model.OpenDocument(DocumentType::ManagerialReport);
  model.Increment("CER[" + std::to_string(report) + "]");
  model.PrintInDocument(LiteralText(model.Text(ReportName(report)).value_or("")) + "\n");
  return Ok();
}

}  // namespace

std::optional<std::string> ConsumerLines(const CorbexParameters& parameters, CorbexReply* refusal) {
  static constexpr std::pair<const char*, const char*> kLines[] = {
      {"IdConsumidor", "CNPJ/CPF consumidor: "},
      {"NomeConsumidor", "NOME: "},
      {"EnderecoConsumidor", "ENDERECO: "},
  };
  std::string lines;
  for (auto [name, label] : kLines) {
    if (!parameters.Has(name)) continue;
    std::optional<std::string> value = parameters.Text(name);
    // One bad value refuses the whole set, and the lines built so far are dropped. The refusal is
    // written only on this path, so the caller must pass a valid pointer and read it only after
    // nullopt.
    if (!value) {
      *refusal = BadParameter(name);
      return std::nullopt;
    }
    lines += label + LiteralText(*value) + "\n";
  }
  return lines;
}

void DefineManagerialReport(PrinterModel& model, int index, std::string name) {
  model.SetText(ReportName(index), std::move(name));
}

// A register never set and one set to an empty name both count as undefined.
bool ManagerialReportDefined(const PrinterModel& model, int index) {
  return !model.Text(ReportName(index)).value_or("").empty();
}

void RecordReduction(PrinterModel& model, const DateTime& when) {
  // The count goes up first because it indexes the registers below: with CRZ at 4, this Z is
  // stored in DataReducao[5] and HoraReducao[5].
  model.Increment("CRZ");
  const std::int64_t z = model.Count("CRZ");
  model.SetDate(Indexed("DataReducao", z), when.date);
  model.SetTime(Indexed("HoraReducao", z), when.time);
  CloseFiscalDay(model, when.date);
}

void ReopenDayAfterReduction(PrinterModel& model) {
  if (model.Indicator("DiaFechado").value_or(0) == 0) return;
  std::optional<Date> closed = model.DateRegister(Indexed("DataReducao", model.Count("CRZ")));
  // Only dates are compared, and strictly: a Z made on the 10th keeps the day closed until the
  // clock shows the 11th, whatever the hour. Without a stored date the day stays closed.
  if (closed && DateKey(model.Now().date) > DateKey(*closed)) model.SetIndicator("DiaFechado", 0);
}

void AddSharedDocumentCommands(CorbexCommandTable& table) {
  table.Add("ImprimeTexto", ImprimeTexto);
  table.Add("IdentificaConsumidor", IdentificaConsumidor);
  table.Add("AbreGerencial", AbreGerencial);
}

}  // namespace emulator
