/*
 * Sells, adjusts and cancels items of a non-fiscal receipt on the coupon's sale state, and prints
 * linked receipts with their reversals and copies. A non-fiscal receipt is opened, filled with
 * items, paid and then settled by FinishNonFiscalReceipt, which books the items and clears the
 * sale state before the caller closes the document. A linked receipt just opens a document and
 * prints its lines. Reversals and copies find it on the detail tape, so it has to be closed first,
 * and they print in one step through PrintReport.
 */
#include "emulator/NonFiscalCommands.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "emulator/CouponCommands.h"
#include "emulator/DocumentCommands.h"
#include "emulator/Printouts.h"
#include "emulator/ReaderRegisters.h"

namespace emulator {

namespace {

// Run after each change to the items, so that the registers follow the sale state. The sale counts
// in cents, the registers in money units, hence the conversion.
void UpdateDocumentTotals(PrinterModel& model) {
  model.SetMoney("TotalDocLiquido", MoneyFromCents(model.coupon.sale.Total()));
  model.SetMoney("TotalDocValorPago", MoneyFromCents(model.coupon.sale.Paid()));
}

// The last printed document of the kind with that COO (any COO when coo is 0).
const PrinterModel::PrintedDocument* FindPrinted(const PrinterModel& model, DocumentType type,
                                                 std::int64_t coo = 0) {
  // Searches from the newest document back. The result points into the tape, so it should not be
  // kept across a call that prints another document.
  const auto& tape = model.DetailTape();
  for (auto document = tape.rbegin(); document != tape.rend(); ++document) {
    if (document->type == type && (coo == 0 || document->coo == coo)) return &*document;
  }
  return nullptr;
}

// --- Non-fiscal receipt --------------------------------------------------------------------

CorbexReply NoReceipt() {
  return Error(corbex_error::kNoDocumentOpen, "Nenhum comprovante nao fiscal em emissao");
}

std::optional<CorbexReply> ItemsRefused(const PrinterModel& model) {
  return SaleItemsRefused(model, DocumentType::NonFiscalReceipt, NoReceipt());
}

CorbexReply AbreCupomNaoFiscal(PrinterModel& model, const CorbexParameters& parameters) {
  CorbexReply refusal;
  std::optional<std::string> consumer = ConsumerLines(parameters, &refusal);
  if (!consumer) return refusal;
  // Every refusal comes before OpenDocument, which advances the counters; a refused command
  // therefore uses up no COO.
  if (model.Document() != DocumentType::None) return Error(corbex_error::kDocumentOpen);
  model.OpenDocument(DocumentType::NonFiscalReceipt);
  // Fiscal coupons use the same sale state, so items and payments left there must not count in
  // this receipt.
  model.coupon.sale = SaleState{};
  for (const char* name : {"TotalDocLiquido", "TotalDocValorPago", "TotalDocTroco"}) {
    model.SetMoney(name, 0);
  }
  model.PrintInDocument(*consumer);
  return Ok();
}

CorbexReply EmiteItemNaoFiscal(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<std::int64_t> code = parameters.Integer("CodNaoFiscal");
  std::optional<std::int64_t> value = parameters.Decimal("Valor", 2);
  if (!code) return BadParameter("CodNaoFiscal");
  if (!value) return BadParameter("Valor");
  if (std::optional<CorbexReply> closed = ItemsRefused(model)) return *closed;
  // The range is checked before the cast to int. A code outside it ends in the same "not
  // programmed" refusal as an unused totalizer.
  std::optional<std::string> name = *code < 0 || *code >= kNonFiscalTotalizers
                                        ? std::nullopt
                                        : NonFiscalTotalizerName(model, static_cast<int>(*code));
  if (!name) {
    return Error(corbex_error::kNonFiscalNotProgrammed,
                 "Totalizador nao fiscal " + std::to_string(*code) + " nao programado");
  }
  if (*value <= 0) return Error(corbex_error::kBadAmount);

  SaleState& sale = model.coupon.sale;
  CouponItem item;
  item.gross = *value;
  // FinishNonFiscalReceipt later books the item under this index; a negative one is passed over
  // there.
  item.nonFiscalTotalizer = static_cast<int>(*code);
  sale.items.push_back(item);
  UpdateDocumentTotals(model);
  // The size is read after push_back, so the first item is printed as number 1.
  model.PrintInDocument(
      LeftRight(ItemLabel(sale.items.size()) + " " + LiteralText(*name), PrintedCents(*value)));
  return Ok();
}

// ValorAcrescimo, or ValorPercentual of the item's gross rounded half up, in cents.
std::optional<std::int64_t> ItemAdjustment(const PrinterModel&, const CorbexParameters& parameters,
                                           std::int64_t gross) {
  // The amount wins when both parameters are present.
  if (parameters.Has("ValorAcrescimo")) return parameters.Decimal("ValorAcrescimo", 2);
  std::optional<std::int64_t> percent = parameters.Decimal("ValorPercentual", 2);
  if (!percent) return std::nullopt;
  // Hundredths of a percent of the item.
  std::int64_t magnitude = (gross * std::abs(*percent) + 5000) / 10000;
  // The magnitude is rounded before the sign returns, so both directions round alike: 2.50% of 999
  // cents is (999 * 250 + 5000) / 10000 = 25, and -2.50% gives -25.
  return *percent < 0 ? -magnitude : magnitude;
}

CorbexReply AcresceItemNaoFiscal(PrinterModel& model, const CorbexParameters& parameters) {
  // AdjustSaleItem gets this receipt's own refusal check and amount rule. An empty result means
  // the item was adjusted, and only then are the totals refreshed.
  if (std::optional<CorbexReply> refusal =
          AdjustSaleItem(model, parameters, ItemsRefused, ItemAdjustment, nullptr)) {
    return *refusal;
  }
  UpdateDocumentTotals(model);
  return Ok();
}

CorbexReply CancelaItemNaoFiscal(PrinterModel& model, const CorbexParameters& parameters) {
  if (std::optional<CorbexReply> closed = ItemsRefused(model)) return *closed;
  SaleState& sale = model.coupon.sale;
  CorbexReply refusal;
  CouponItem* item = FindSaleItem(sale, parameters, &refusal);
  if (!item) return refusal;
  // The item is marked, not removed, so the later items keep their numbers.
  item->cancelled = true;
  UpdateDocumentTotals(model);
  // The distance from the start of the list is the zero-based index: the third item gives 2,
  // printed as 3.
  model.PrintInDocument(LeftRight(
      "CANCELADO ITEM " + ItemLabel(static_cast<std::size_t>(item - sale.items.data()) + 1),
      std::string("-").append(PrintedCents(item->Net()))));
  return Ok();
}

// --- Linked receipt ------------------------------------------------------------------------

CorbexReply NoLinkedReceipt() {
  return Error(corbex_error::kNoLastCoupon, "Nenhum comprovante de credito ou debito");
}

// Means, value and the COO of the coupon paid, each optional; the means must allow linked
// receipts and the COO must be a fiscal coupon printed.
CorbexReply AbreCreditoDebito(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<std::int64_t> value;
  // An absent value stays empty and is accepted; one that is present but cannot be parsed is
  // refused.
  if (parameters.Has("Valor") && !(value = parameters.Decimal("Valor", 2))) {
    return BadParameter("Valor");
  }
  std::optional<std::int64_t> coo;
  if (parameters.Has("COO") && !(coo = parameters.Integer("COO"))) return BadParameter("COO");
  if (model.Document() != DocumentType::None) return Error(corbex_error::kDocumentOpen);

  // The lines are gathered while the checks run and printed only after the document has opened, so
  // a refusal leaves nothing half printed.
  std::string lines;
  if (parameters.Has("CodMeioPagamento") || parameters.Has("NomeMeioPagamento")) {
    std::optional<int> code = FindPaymentMeans(model, parameters, "CodMeioPagamento");
    if (!code) return Error(corbex_error::kPaymentMeansNotProgrammed);
    // Without a stored indicator the means counts as not allowing linked receipts.
    if (model.Indicator(Indexed("PermiteVinculado", *code)).value_or(0) == 0) {
      return Error(corbex_error::kPaymentMeansNotProgrammed,
                   "Meio de pagamento nao permite comprovante vinculado");
    }
    lines += "MEIO DE PAGAMENTO: " + LiteralText(*PaymentMeansName(model, *code)) + "\n";
  }
  if (value) {
    if (*value <= 0) return Error(corbex_error::kBadAmount);
    lines += LeftRight("VALOR", PrintedCents(*value));
  }
  if (coo) {
    if (!FindPrinted(model, DocumentType::FiscalCoupon, *coo))
      return Error(corbex_error::kNoLastCoupon);
    lines += "COO DO CUPOM FISCAL: " + std::to_string(*coo) + "\n";
  }
  model.OpenDocument(DocumentType::LinkedReceipt);
  model.PrintInDocument(lines);
  return Ok();
}

// A document of its own (COO + 1) reversing the linked receipt printed with that COO.
CorbexReply EstornaCreditoDebito(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<std::int64_t> coo = parameters.Integer("COO");
  if (!coo) return BadParameter("COO");
  if (model.Document() != DocumentType::None) return Error(corbex_error::kDocumentOpen);
  if (!FindPrinted(model, DocumentType::LinkedReceipt, *coo)) return NoLinkedReceipt();
  const std::string body =
      "ESTORNO DE COMPROVANTE DE CR\x90"
      "DITO OU D\x90"
      "BITO\nCOO: " +
      std::to_string(*coo) + "\n";
  // The header needs COO + 1 because the image is built before PrintReport advances the counter:
  // after document 41 it shows 42, the number PrintReport then stores.
  model.PrintReport(DocumentHeader(model, model.Count("COO") + 1) + body + DocumentTrailer(model),
                    TapeKind::Other, body);
  return Ok();
}

// A copy of the last linked receipt as printed, under a heading (COO + 1).
CorbexReply CopyOfLinkedReceipt(PrinterModel& model, std::string_view heading) {
  if (model.Document() != DocumentType::None) return Error(corbex_error::kDocumentOpen);
  const PrinterModel::PrintedDocument* last = FindPrinted(model, DocumentType::LinkedReceipt);
  if (!last) return NoLinkedReceipt();
  // Copied out first, because PrintReport adds to the tape that last points into.
  std::string copy = last->image;
  // The paper gets the heading and the whole copy, the detail tape only the heading.
  model.PrintReport(std::string(heading) + "\n" + copy, TapeKind::Other,
                    std::string(heading) + "\n");
  return Ok();
}

CorbexReply ReimprimeViaCreditoDebito(PrinterModel& model, const CorbexParameters&) {
  return CopyOfLinkedReceipt(model, "REIMPRESSAO");
}

CorbexReply EmiteViaCreditoDebito(PrinterModel& model, const CorbexParameters&) {
  return CopyOfLinkedReceipt(model, "SEGUNDA VIA");
}

}  // namespace

std::optional<CorbexReply> FinishNonFiscalReceipt(PrinterModel& model) {
  SaleState& sale = model.coupon.sale;
  if (!sale.HasLiveItem()) return NoItemSold();
  const std::int64_t total = sale.Total();
  const std::int64_t paid = sale.Paid();
  // Both refusals precede any booking, so the receipt stays open and unchanged and can be closed
  // after more is paid.
  if (paid < total) return Error(corbex_error::kPaymentIncomplete);
  for (const CouponItem& item : sale.items) {
    if (item.cancelled || item.nonFiscalTotalizer < 0) continue;
    AddCents(model, Indexed("TotalDiaNaoFiscal", item.nonFiscalTotalizer), item.Net());
    // Counts items, not receipts: two live items under totalizer 3 raise CON[3] by 2.
    model.Increment(Indexed("CON", item.nonFiscalTotalizer));
  }
  // Cannot be negative after the check above. With 5000 paid on a total of 4230, the change is 770
  // cents.
  const std::int64_t change = paid - total;
  model.SetMoney("TotalDocTroco", MoneyFromCents(change));
  AddCents(model, "TotalDiaTroco", change);
  model.PrintInDocument(LeftRight("TOTAL", PrintedCents(total)) +
                        LeftRight("TROCO", PrintedCents(change)));
  // Cleared last, since the booking and the printed totals are taken from it.
  sale = SaleState{};
  return std::nullopt;
}

void AddNonFiscalCommands(CorbexCommandTable& table) {
  table.Add("AbreCupomNaoFiscal", AbreCupomNaoFiscal);
  table.Add("EmiteItemNaoFiscal", EmiteItemNaoFiscal);
  table.Add("AcresceItemNaoFiscal", AcresceItemNaoFiscal);
  table.Add("CancelaItemNaoFiscal", CancelaItemNaoFiscal);
  table.Add("AbreCreditoDebito", AbreCreditoDebito);
  table.Add("EstornaCreditoDebito", EstornaCreditoDebito);
  table.Add("ReimprimeViaCreditoDebito", ReimprimeViaCreditoDebito);
  table.Add("EmiteViaCreditoDebito", EmiteViaCreditoDebito);
}

}  // namespace emulator
