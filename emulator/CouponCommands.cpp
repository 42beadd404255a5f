/*
 * Carries a sale through the printer model, from opening a coupon through items, adjustments and
 * payments to its closing or cancellation. A handler checks its parameters and the document's
 * state before it writes, then changes the sale, books the day and document registers, and prints.
 * The open sale is in coupon.sale; FinishCoupon moves it to coupon.last, where it can be
 * cancelled, copied or have a payment moved until another document follows. Items remember the
 * register they were booked to, so a later cancel can take the same amounts back. The last part
 * programs and reads tax rates, payment means and departments.
 */
#include "emulator/CouponCommands.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "emulator/DetailTape.h"
#include "emulator/DocumentCommands.h"
#include "emulator/Printouts.h"

namespace emulator {

namespace {

// --- Registers -----------------------------------------------------------------------------

// Day and document totals of a payment means.
std::string DayMeansTotal(int code) {
  // Cash has a code below the numbered means, so it has a register of its own instead of an
  // indexed one.
  return code == kCashCode ? "TotalDiaDinheiro" : Indexed("TotalDiaMeioPagamento", code);
}
std::string DocumentMeansTotal(int code) {
  return code == kCashCode ? "TotalDocDinheiro" : Indexed("TotalDocMeioPagamento", code);
}

// Net sales are gross sales less cancellations and discounts, plus surcharges.
void UpdateNetSales(PrinterModel& model) {
  // Worked out anew from the other registers, with a missing one as zero, so callers must run this
  // after they change any of the five. Sales of 1000 with 200 cancelled, 100 of discounts and 50
  // of surcharges give 750.
  std::int64_t net = model.Money("TotalDiaVendaBruta").value_or(0) -
                     model.Money("TotalDiaCancelamentosICMS").value_or(0) -
                     model.Money("TotalDiaCancelamentosISSQN").value_or(0) -
                     model.Money("TotalDiaDescontos").value_or(0) +
                     model.Money("TotalDiaAcrescimos").value_or(0);
  model.SetMoney("TotalDiaVendaLiquida", net);
}

void UpdateDocumentTotals(PrinterModel& model) {
  // Reads the open sale, not coupon.last, so it has to run after the sale has changed and before
  // it is cleared.
  const SaleState& sale = model.coupon.sale;
  model.SetMoney("TotalDocLiquido", MoneyFromCents(sale.Total()));
  model.SetMoney("TotalDocValorPago", MoneyFromCents(sale.Paid()));
}

// --- Numbers and printing ------------------------------------------------------------------

// a x b / divisor, truncated when the printer truncates (Arredondamento 1), else rounded half up;
// nullopt when it does not fit.
std::optional<std::int64_t> Scaled(const PrinterModel& model, std::int64_t a, std::int64_t b,
                                   std::int64_t divisor) {
  std::int64_t product = 0;
  // Price and quantity come from the host and may be large; a product beyond 64 bits is reported
  // instead of wrapping.
  if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
  // Half the divisor added before the division rounds up from the middle. A price of 1999 and a
  // quantity of 1500 make 2998500; over 10000 that is 300 rounded and 299 truncated.
  std::int64_t half = model.Count("Arredondamento") == 1 ? 0 : divisor / 2;
  // The addition of half may not overflow either.
  if (product > 0 && product > INT64_MAX - half) return std::nullopt;
  return (product + half) / divisor;
}

std::string WithDecimals(std::int64_t value, int places) {
  std::string digits = std::to_string(value);
  // Zeros in front guarantee a digit before the comma: 5 with three places becomes 0005 and then
  // 0,005, while 1500 becomes 1,500. A minus sign would be counted as a digit, so the value must
  // not be negative.
  if (digits.size() <= static_cast<std::size_t>(places)) {
    digits.insert(0, static_cast<std::size_t>(places) + 1 - digits.size(), '0');
  }
  digits.insert(digits.size() - static_cast<std::size_t>(places), 1, ',');
  return digits;
}

// --- Parameters ----------------------------------------------------------------------------

// The value of a bare parameter as received.
std::optional<std::string> BareWord(const CorbexParameters& parameters, std::string_view name) {
  for (const CorbexParameters::Parameter& parameter : parameters.All()) {
    if (parameter.name == name) {
      // The first parameter of that name decides; in another form it counts as not given.
      if (parameter.form != CorbexParameters::Form::Bare) return std::nullopt;
      return parameter.value;
    }
  }
  return std::nullopt;
}

// A surcharge (> 0) or discount (< 0) of ValorAcrescimo (an amount) or ValorPercentual (a
// percentage of base), in cents; nullopt when neither is given well.
std::optional<std::int64_t> Adjustment(const PrinterModel& model,
                                       const CorbexParameters& parameters, std::int64_t base) {
  // An amount wins over a percentage. If it is present but unreadable the result is nullopt, and
  // the percentage is not tried.
  if (parameters.Has("ValorAcrescimo")) return parameters.Decimal("ValorAcrescimo", 2);
  std::optional<std::int64_t> percent = parameters.Decimal("ValorPercentual", 2);
  if (!percent) return std::nullopt;
  // The percentage is in hundredths, hence the divisor 10000: 10,00 is 1000, and on 1995 cents it
  // gives 200 rounded or 199 truncated. Scaling the absolute value and putting the sign back
  // afterwards makes a discount round to the same size as a surcharge.
  std::optional<std::int64_t> magnitude = Scaled(model, base, std::abs(*percent), 10000);
  if (!magnitude) return std::nullopt;
  return *percent < 0 ? -*magnitude : *magnitude;
}

// --- The sale ------------------------------------------------------------------------------

CorbexReply NoCoupon() {
  return Error(corbex_error::kNoDocumentOpen, "Nenhum cupom fiscal em emissao");
}

bool SaleOpen(const PrinterModel& model) {
  // Coupons and non-fiscal receipts both keep their sale in coupon.sale, so subtotal adjustments
  // and payments serve the two alike.
  DocumentType document = model.Document();
  return document == DocumentType::FiscalCoupon || document == DocumentType::NonFiscalReceipt;
}

// The fiscal day opens with its first coupon: Indicadores bit 0x40, DataAbertura, COOInicioDia
// (the coupon's COO) and GTInicial.
void OpenFiscalDay(PrinterModel& model) {
  std::int64_t indicators = model.Count("Indicadores");
  // With the bit set, later coupons of the day leave the opening date, COO and GT as the first one
  // wrote them.
  if (indicators & 0x40) return;
  model.SetInteger("Indicadores", indicators | 0x40);
  model.SetDate("DataAbertura", model.Now().date);
  model.SetInteger("COOInicioDia", model.Count("COO"));
  // Taken before the coupon has any item, so it is the grand total with which the day began.
  model.SetMoney("GTInicial", model.Money("GT").value_or(0));
}

void ClearDocumentTotals(PrinterModel& model) {
  for (const char* name : {"TotalDocLiquido", "TotalDocValorPago", "TotalDocTroco"}) {
    model.SetMoney(name, 0);
  }
  // Cash lies outside the range of the loop below and is cleared by itself.
  model.SetMoney(DocumentMeansTotal(kCashCode), 0);
  for (int code = 0; code < kPaymentMeansCodes; ++code) model.SetMoney(DocumentMeansTotal(code), 0);
}

// Where a sale's amount is totalled and how it is taxed.
struct TaxChoice {
  std::string total;  // money register of the totalizer
  std::string label;  // as printed beside the item
  // Decides whether a cancelled item goes to the ISSQN or the ICMS cancellations.
  bool service = false;
  // Hundredths of a percent: 1800 is 18,00%.
  std::int64_t icmsHundredths = 0;  // 0 when the sale carries no ICMS
};

std::optional<TaxChoice> SpecialTax(std::int64_t code) {
  struct Special {
    std::int64_t code;
    const char* total;
    const char* label;
    bool service;
  };
  static constexpr Special kSpecials[] = {
      {-2, "TotalDiaSubstituicaoTributariaICMS", "F", false},
      {-3, "TotalDiaIsencaoICMS", "I", false},
      {-4, "TotalDiaNaoTributadoICMS", "N", false},
      {-11, "TotalDiaSubstituicaoTributariaISSQN", "FS", true},
      {-12, "TotalDiaIsencaoISSQN", "IS", true},
      {-13, "TotalDiaNaoTributadoISSQN", "NS", true},
  };
  // A code that is not in the table, such as -5, gives nullopt; ChooseTax then refuses it as not
  // programmed, since it is no slot either.
  for (const Special& special : kSpecials) {
    if (special.code == code) return TaxChoice{special.total, special.label, special.service, 0};
  }
  return std::nullopt;
}

TaxChoice SlotTax(int slot, const TaxRate& rate) {
  std::string label(1, rate.icms ? 'T' : 'S');
  // The letter takes the place of the first character of ItemLabel's text, so that text must not
  // be empty.
  label += ItemLabel(slot).substr(1);
  // A service slot passes 0 as its ICMS rate, so its sales add nothing to the day's ICMS tax.
  return TaxChoice{Indexed("TotalDiaValorAliquota", slot), label, !rate.icms,
                   rate.icms ? rate.hundredths : 0};
}

// The tax of a sale: PercentualAliquota with AliquotaICMS (default true) finds the programmed rate
// of that kind; CodAliquota is a special code (-2 ... -13), a slot, or T/S and a slot (the kind
// must match). An unprogrammed rate is refused with 8005.
std::optional<TaxChoice> ChooseTax(const PrinterModel& model, const CorbexParameters& parameters,
                                   CorbexReply* refusal) {
  const CorbexReply notProgrammed = Error(corbex_error::kTaxRateNotProgrammed);
  if (parameters.Has("PercentualAliquota")) {
    std::optional<std::int64_t> percent = parameters.Decimal("PercentualAliquota", 2);
    // The default holds only when the parameter is absent; a value that can't be read is refused
    // below.
    std::optional<bool> icms =
        parameters.Has("AliquotaICMS") ? parameters.Boolean("AliquotaICMS") : true;
    if (!percent || !icms) {
      *refusal = BadParameter(!percent ? "PercentualAliquota" : "AliquotaICMS");
      return std::nullopt;
    }
    for (int slot = 0; slot < kTaxRateSlots; ++slot) {
      std::optional<TaxRate> rate = ProgrammedTaxRate(model, slot);
      // Percentage and kind must both match, and the lowest such slot wins. With the default
      // rates, 5,00 without AliquotaICMS finds nothing, because slot 3 holds 500 as a service
      // rate.
      if (rate && rate->hundredths == *percent && rate->icms == *icms) return SlotTax(slot, *rate);
    }
    *refusal = notProgrammed;
    return std::nullopt;
  }
  // The raw word is needed beside the number because a letter form such as T03 is not an integer.
  std::optional<std::string> code = BareWord(parameters, "CodAliquota");
  if (!code || code->empty()) {
    *refusal = BadParameter("CodAliquota");
    return std::nullopt;
  }
  std::optional<std::int64_t> number = parameters.Integer("CodAliquota");
  std::optional<bool> wantsIcms;
  if (!number && (code->front() == 'T' || code->front() == 'S')) {
    wantsIcms = code->front() == 'T';
    std::string digits = code->substr(1);
    // One or two digits are accepted, which also keeps stoll in range. T03 gives slot 3 with ICMS
    // wanted; T alone or T123 leaves number empty and is refused as a bad parameter.
    bool allDigits =
        !digits.empty() && digits.size() <= 2 &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (allDigits) number = std::stoll(digits);
  }
  if (!number) {
    *refusal = BadParameter("CodAliquota");
    return std::nullopt;
  }
  if (*number < 0 && !wantsIcms) {
    if (std::optional<TaxChoice> special = SpecialTax(*number)) return special;
  }
  // The range is tested before the cast to int, so a huge number can't turn into a valid slot.
  if (*number >= 0 && *number < kTaxRateSlots) {
    int slot = static_cast<int>(*number);
    std::optional<TaxRate> rate = ProgrammedTaxRate(model, slot);
    // A plain slot number takes either kind. With the default rates 3 is accepted and T03 is
    // refused, since slot 3 is a service rate.
    if (rate && (!wantsIcms || *wantsIcms == rate->icms)) return SlotTax(slot, *rate);
  }
  *refusal = notProgrammed;
  return std::nullopt;
}

// Books an item into the day totals with sign +1 (sold) or -1 (taken back by a cancel).
void BookItemTotals(PrinterModel& model, const CouponItem& item, int sign) {
  // Gross value only; the item's surcharge or discount is booked by BookItemAdjustments. To empty
  // an item's totalizer, both must be called with sign -1.
  AddCents(model, item.taxTotal, sign * item.gross);
  // icms already has the register's scale, so it is added without the conversion from cents. It
  // was fixed when the item was sold, so the two signs cancel out exactly.
  model.SetMoney("TotalDiaImpostoICMS",
                 model.Money("TotalDiaImpostoICMS").value_or(0) + sign * item.icms);
  // A negative department means that the sale named none.
  if (item.department >= 0) {
    AddCents(model, Indexed("TotalDiaValorVendasDepartamento", item.department), sign * item.gross);
    // Quantities kept with four decimals: 1,500 is 15000.
    std::string quantity = Indexed("TotalDiaQuantidadeVendasDepartamento", item.department);
    model.SetMoney(quantity, model.Money(quantity).value_or(0) + sign * item.quantity * 10);
  }
}

// The rate totalizers hold net values, as a printer keeps them: an item's own surcharge or discount
// and its part of the subtotal's go to its rate too (sign -1 takes them back).
void BookItemAdjustments(PrinterModel& model, const CouponItem& item, int sign) {
  // Both parts are signed, so a discount lowers the totalizer and taking it back raises it again.
  AddCents(model, item.taxTotal, sign * (item.adjustment + item.subtotalShare));
}

// A subtotal surcharge (> 0) or discount (< 0) apportioned to the live items' rates by their net
// values; what rounding leaves goes to the last one.
void ApportionSubtotal(PrinterModel& model, SaleState& sale, std::int64_t adjustment) {
  // The shares are truncated toward zero. A discount of 100 over net values 333, 333 and 334 gives
  // -33 three times, and the missing -1 goes to the last item, which ends with -34.
  const std::int64_t base = sale.ItemsTotal();
  CouponItem* last = nullptr;
  std::int64_t booked = 0;
  for (CouponItem& item : sale.items) {
    if (item.cancelled) continue;
    // With a base of zero there is nothing to divide by; the shares stay 0 and the last live item
    // gets the whole adjustment.
    const std::int64_t share = base > 0 ? adjustment * item.Net() / base : 0;
    // Added, not assigned, because a sale may have both a surcharge and a discount on its
    // subtotal.
    item.subtotalShare += share;
    AddCents(model, item.taxTotal, share);
    booked += share;
    last = &item;
  }
  // Without a live item there is no totalizer to book to, and nothing is apportioned.
  if (last) {
    last->subtotalShare += adjustment - booked;
    AddCents(model, last->taxTotal, adjustment - booked);
  }
}

// The subtotal's surcharge and discount taken back from the items' rates.
void TakeBackSubtotal(PrinterModel& model, SaleState& sale) {
  for (CouponItem& item : sale.items) {
    if (item.cancelled) continue;
    // The share holds surcharge and discount together, so one booking undoes both.
    AddCents(model, item.taxTotal, -item.subtotalShare);
    // Cleared so that a later cancel of the item does not take the share back a second time.
    item.subtotalShare = 0;
  }
}

// A surcharge or discount into the day's surcharges or discounts (sign -1 takes it back).
void BookAdjustment(PrinterModel& model, std::int64_t adjustment, int sign) {
  // Both registers grow with positive amounts: an adjustment of -200 adds 200 to the discounts,
  // and with sign -1 takes 200 off. Zero books nothing, so callers may pass a surcharge or
  // discount that was never made.
  if (adjustment > 0) AddCents(model, "TotalDiaAcrescimos", sign * adjustment);
  if (adjustment < 0) AddCents(model, "TotalDiaDescontos", -sign * adjustment);
}

void Cancellation(PrinterModel& model, bool service, std::int64_t cents) {
  // Kept as a positive amount, which UpdateNetSales subtracts.
  AddCents(model, service ? "TotalDiaCancelamentosISSQN" : "TotalDiaCancelamentosICMS", cents);
}

// Takes a whole sale back: its live items and subtotal adjustments become cancellations, its
// payments leave the day's means totals.
void CancelSale(PrinterModel& model, SaleState& sale, std::int64_t change) {
  for (CouponItem& item : sale.items) {
    // An item cancelled earlier has already been booked as a cancellation and must not be counted
    // twice.
    if (item.cancelled) continue;
    // The net value is right here because gross sales and the day's discounts stay as they are. An
    // item of 1000 with a discount of 100 cancels 900, and 1000 - 900 - 100 leaves net sales at 0.
    Cancellation(model, item.serviceTax, item.Net());
    BookItemTotals(model, item, -1);
    BookItemAdjustments(model, item, -1);
    item.cancelled = true;
  }
  // The subtotal's adjustments belong to no single item and go to the ICMS cancellations whole. A
  // discount of 100 without a surcharge books -100.
  Cancellation(model, false, sale.surcharge - sale.discount);
  for (const auto& [code, amount] : sale.paid) AddCents(model, DayMeansTotal(code), -amount);
  // The payments above are what was handed over, change included, so the change given must be
  // taken back as well.
  AddCents(model, "TotalDiaTroco", -change);
  UpdateNetSales(model);
}

}  // namespace

std::optional<CorbexReply> SaleItemsRefused(const PrinterModel& model, DocumentType document,
                                            const CorbexReply& noDocument) {
  // The caller supplies the answer for a wrong document, so coupons and other kinds of document
  // can share this check.
  if (model.Document() != document) return noDocument;
  const SaleState& sale = model.coupon.sale;
  // Payments and the apportioned subtotal rest on the items as they are, so items are frozen after
  // either.
  if (sale.paying || sale.Adjusted()) return Error(corbex_error::kCouponTotalized);
  return std::nullopt;
}

CouponItem* FindSaleItem(SaleState& sale, const CorbexParameters& parameters,
                         CorbexReply* refusal) {
  // Without NumItem the last item is meant. An empty sale gives 0, which the range check refuses.
  std::int64_t number = static_cast<std::int64_t>(sale.items.size());
  if (parameters.Has("NumItem")) {
    std::optional<std::int64_t> given = parameters.Integer("NumItem");
    if (!given) {
      *refusal = BadParameter("NumItem");
      return nullptr;
    }
    number = *given;
  }
  // The range is tested first, so the index is valid when the item is looked at. A cancelled last
  // item is refused; the search does not step back to an earlier one.
  if (number < 1 || number > static_cast<std::int64_t>(sale.items.size()) ||
      sale.items[static_cast<std::size_t>(number - 1)].cancelled) {
    *refusal = Error(corbex_error::kNoSuchItem);
    return nullptr;
  }
  // Points into the vector and is valid only until an item is added.
  return &sale.items[static_cast<std::size_t>(number - 1)];
}

// The common course for adjusting an item or cancelling its adjustment. The caller's functions
// decide whether items may change, what the amount is and where it is booked; book may be empty.
// Returns nullopt when done, else the refusal, before which nothing has been changed. Totals that
// depend on the adjustment are left for the caller to update.
std::optional<CorbexReply> AdjustSaleItem(PrinterModel& model, const CorbexParameters& parameters,
                                          ItemsRefusal refused, ItemAdjustmentAmount amount,
                                          AdjustmentBooking book) {
  std::optional<bool> cancel = parameters.Boolean("Cancelar");
  if (!cancel) return BadParameter("Cancelar");
  if (std::optional<CorbexReply> closed = refused(model)) return *closed;
  SaleState& sale = model.coupon.sale;
  CorbexReply refusal;
  CouponItem* item = FindSaleItem(sale, parameters, &refusal);
  if (!item) return refusal;
  // The item's place in the vector, counted from 1. Cancelled items keep their place, so the
  // numbers never shift.
  const int number = static_cast<int>(item - sale.items.data()) + 1;
  const std::string label = ItemLabel(number);
  const bool fiscal = model.Document() == DocumentType::FiscalCoupon;

  if (*cancel) {
    if (!item->hasAdjustment) return Error(corbex_error::kAdjustmentNotAllowed);
    // Must come before the adjustment is set to zero below, or there would be no amount left to
    // take back.
    if (book) book(model, item->adjustment, -1);
    model.PrintInDocument(LeftRight("CANCELADO ACRESCIMO/DESCONTO ITEM " + label, ""), !fiscal);
    // An amount of 0 tells the tape that the adjustment was cancelled.
    if (fiscal) TapeItemAdjusted(model, number, 0);
    item->adjustment = 0;
    item->hasAdjustment = false;
  } else {
    std::optional<std::int64_t> adjustment = amount(model, parameters, item->gross);
    if (!adjustment) return BadParameter("ValorAcrescimo");
    // One adjustment per item: it has to be cancelled before another can be made.
    if (item->hasAdjustment) return Error(corbex_error::kAdjustmentNotAllowed);
    // A discount must leave something of the item. For a gross of 1000, -999 is accepted and -1000
    // is refused.
    if (*adjustment == 0 || -*adjustment >= item->gross) return Error(corbex_error::kBadAmount);
    item->adjustment = *adjustment;
    item->hasAdjustment = true;
    if (book) book(model, *adjustment, +1);
    model.PrintInDocument(
        LeftRight((*adjustment > 0 ? "ACRESCIMO ITEM " : "DESCONTO ITEM ") + label,
                  (*adjustment > 0 ? "+" : "-") + PrintedCents(std::abs(*adjustment))),
        !fiscal);
    if (fiscal) TapeItemAdjusted(model, number, *adjustment);
  }
  return std::nullopt;
}

std::optional<int> FindPaymentMeans(const PrinterModel& model, const CorbexParameters& parameters,
                                    std::string_view codeName) {
  auto upper = [](std::string text) {
    // Plain letters only; accented characters are compared byte by byte as they are.
    for (char& c : text) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    return text;
  };
  // A name, when given, settles the matter: if no means bears it, the code is not tried.
  if (std::optional<std::string> name = parameters.Text("NomeMeioPagamento")) {
    // Starts at the cash code so that cash is found by name too. Codes between cash and 0 have no
    // name and are passed over.
    for (int code = kCashCode; code < kPaymentMeansCodes; ++code) {
      std::optional<std::string> programmed = PaymentMeansName(model, code);
      if (programmed && upper(*programmed) == upper(*name)) return code;
    }
    return std::nullopt;
  }
  std::optional<std::int64_t> code = parameters.Integer(codeName);
  if (!code || !PaymentMeansName(model, static_cast<int>(*code))) return std::nullopt;
  return static_cast<int>(*code);
}

namespace {

std::optional<CorbexReply> ItemsRefused(const PrinterModel& model) {
  return SaleItemsRefused(model, DocumentType::FiscalCoupon, NoCoupon());
}

// The last coupon may still be cancelled, copied or have a payment reversed while no other
// document followed it.
bool LastCouponAvailable(const PrinterModel& model) {
  // reachableAt holds the COO at which the last coupon can still be reached, 0 for none. Any
  // document that advances COO ends this, unless it sets reachableAt again, as a copy or a payment
  // reversal does.
  return model.Document() == DocumentType::None && model.coupon.reachableAt != 0 &&
         model.coupon.reachableAt == model.Count("COO");
}

// --- Commands ------------------------------------------------------------------------------

CorbexReply AbreCupomFiscal(PrinterModel& model, const CorbexParameters& parameters) {
  CorbexReply refusal;
  // Read before the document opens, so a bad consumer parameter leaves no coupon behind.
  std::optional<std::string> consumer = ConsumerLines(parameters, &refusal);
  if (!consumer) return refusal;
  if (model.Document() != DocumentType::None) return Error(corbex_error::kDocumentOpen);
  if (model.Indicator("DiaFechado").value_or(0) != 0) return Error(corbex_error::kDayClosed);
  // Must come before OpenFiscalDay, which stores the current COO as this coupon's.
  model.OpenDocument(DocumentType::FiscalCoupon);
  OpenFiscalDay(model);
  model.coupon.sale = SaleState{};
  // From here the previous coupon is out of reach, even if the new one is cancelled.
  model.coupon.reachableAt = 0;
  ClearDocumentTotals(model);
  model.SetInteger("ContadorDocUltimoItemVendido", 0);
  model.PrintInDocument(*consumer);
  TapeConsumer(model, parameters.Text("IdConsumidor"), parameters.Text("NomeConsumidor"));
  return Ok();
}

CorbexReply VendeItem(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<std::string> code = parameters.Text("CodProduto");
  std::optional<std::string> name = parameters.Text("NomeProduto");
  // Three decimals, so 2,50 becomes 2500. Price and quantity both come in thousandths.
  std::optional<std::int64_t> price = parameters.Decimal("PrecoUnitario", 3);
  std::optional<std::int64_t> quantity = parameters.Decimal("Quantidade", 3);
  std::optional<std::string> unit =
      parameters.Has("Unidade") ? parameters.Text("Unidade") : std::string("Un");
  if (!code) return BadParameter("CodProduto");
  if (!name) return BadParameter("NomeProduto");
  // A price of zero is allowed, a quantity of zero is not.
  if (!price || *price < 0) return BadParameter("PrecoUnitario");
  if (!quantity || *quantity <= 0) return BadParameter("Quantidade");
  if (!unit) return BadParameter("Unidade");
  // The parameters above are checked first, so a bad one is reported even when no coupon is open.
  if (std::optional<CorbexReply> closed = ItemsRefused(model)) return *closed;
  SaleState& sale = model.coupon.sale;

  CorbexReply refusal;
  std::optional<TaxChoice> tax = ChooseTax(model, parameters, &refusal);
  if (!tax) return refusal;
  int department = -1;
  if (parameters.Has("CodDepartamento")) {
    std::optional<std::int64_t> index = parameters.Integer("CodDepartamento");
    if (!index) return BadParameter("CodDepartamento");
    bool programmed =
        *index >= 0 && *index < kDepartments &&
        !model.Text(Indexed("NomeDepartamento", static_cast<int>(*index))).value_or("").empty();
    if (!programmed) return Error(corbex_error::kDepartmentNotProgrammed);
    department = static_cast<int>(*index);
  }
  // Thousandths of a unit times thousandths of a currency unit: cents are 10000 of them.
  std::optional<std::int64_t> gross = Scaled(model, *price, *quantity, 10000);
  // This bound also keeps the tax product below in range: 10^14 cents times 10000, a rate of 100%,
  // is 10^18, which fits in 64 bits.
  constexpr std::int64_t kLargestItem = 100'000'000'000'000;  // cents
  if (!gross || *gross > kLargestItem) return BadParameter("PrecoUnitario");

  CouponItem item;
  item.gross = *gross;
  item.taxTotal = tax->total;
  item.serviceTax = tax->service;
  // Dividing by 100 instead of 10000 leaves the tax in ten-thousandths of a currency unit, the
  // scale of the money registers: 1000 cents at 1800 give 18000, that is 1,80.
  item.icms = item.gross * tax->icmsHundredths / 100;
  item.department = department;
  item.quantity = *quantity;
  sale.items.push_back(item);
  // The size after the insertion is the item's number, counted from 1.
  const int number = static_cast<int>(sale.items.size());

  BookItemTotals(model, item, +1);
  // Gross sales and GT are raised here; the cancels in these commands leave both alone and book
  // cancellations instead. Net sales must be worked out after this.
  AddCents(model, "TotalDiaVendaBruta", item.gross);
  AddCents(model, "GT", item.gross);
  UpdateNetSales(model);
  UpdateDocumentTotals(model);
  model.SetInteger("ContadorDocUltimoItemVendido", number);
  model.PrintInDocument(ItemLabel(number) + " " + LiteralText(*code) + " " + LiteralText(*name) +
                            "\n" +
                            LeftRight(WithDecimals(*quantity, 3) + " " + LiteralText(*unit) +
                                          " X " + WithDecimals(*price, 3) + " " + tax->label,
                                      PrintedCents(item.gross)),
                        false);
  TapeItem printed;
  printed.number = number;
  printed.code = *code;
  printed.description = *name;
  printed.unit = *unit;
  printed.quantity = *quantity;
  printed.price = *price;
  printed.gross = item.gross;
  printed.totalizer = tax->label;
  TapeItemSold(model, std::move(printed));
  return Ok();
}

CorbexReply AcresceItemFiscal(PrinterModel& model, const CorbexParameters& parameters) {
  // AdjustSaleItem does not say which item it changed, so the adjustments are noted first and
  // compared afterwards.
  std::vector<std::int64_t> before;
  for (const CouponItem& item : model.coupon.sale.items) before.push_back(item.adjustment);
  if (std::optional<CorbexReply> refusal =
          AdjustSaleItem(model, parameters, ItemsRefused, Adjustment, BookAdjustment)) {
    return *refusal;
  }
  // The item's rate follows its adjustment, made or cancelled.
  for (std::size_t i = 0; i < before.size(); ++i) {
    const CouponItem& item = model.coupon.sale.items[i];
    // The difference works both ways: a new discount of 200 books -200, and cancelling it books 0
    // - (-200) = 200. Items that did not change book 0. The indexes still match because no item
    // was added or removed.
    AddCents(model, item.taxTotal, item.adjustment - before[i]);
  }
  UpdateNetSales(model);
  UpdateDocumentTotals(model);
  return Ok();
}

CorbexReply CancelaItemFiscal(PrinterModel& model, const CorbexParameters& parameters) {
  if (std::optional<CorbexReply> closed = ItemsRefused(model)) return *closed;
  SaleState& sale = model.coupon.sale;
  CorbexReply refusal;
  CouponItem* item = FindSaleItem(sale, parameters, &refusal);
  if (!item) return refusal;
  // The item is marked, not removed, so the numbers of the others stay the same.
  item->cancelled = true;
  Cancellation(model, item->serviceTax, item->Net());
  BookItemTotals(model, *item, -1);
  // ItemsRefused has turned away a sale with a subtotal adjustment, so what is undone here is the
  // item's own surcharge or discount.
  BookItemAdjustments(model, *item, -1);
  UpdateNetSales(model);
  UpdateDocumentTotals(model);
  const int number = static_cast<int>(item - sale.items.data()) + 1;
  model.PrintInDocument(LeftRight("CANCELADO ITEM " + ItemLabel(number),
                                  std::string("-").append(PrintedCents(item->Net()))),
                        false);
  TapeItemCancelled(model, number, item->Net());
  return Ok();
}

// One surcharge and one discount per subtotal, until the first payment.
CorbexReply AcresceSubtotal(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<bool> cancel = parameters.Boolean("Cancelar");
  if (!cancel) return BadParameter("Cancelar");
  if (!SaleOpen(model)) return NoCoupon();
  const bool fiscal = model.Document() == DocumentType::FiscalCoupon;
  SaleState& sale = model.coupon.sale;
  // Later than the first payment the total must not move, since what is still owed depends on it.
  if (sale.paying) return Error(corbex_error::kCouponTotalized);

  if (*cancel) {
    if (!sale.Adjusted()) return Error(corbex_error::kAdjustmentNotAllowed);
    // A non-fiscal receipt changes its own totals only; the day's surcharges, discounts and rate
    // totals belong to coupons.
    if (fiscal) {
      BookAdjustment(model, sale.surcharge, -1);
      // The discount is stored as a positive amount, and BookAdjustment tells a discount by its
      // minus sign. A stored 300 goes in as -300 and takes 300 off the day's discounts.
      BookAdjustment(model, -sale.discount, -1);
      TakeBackSubtotal(model, sale);
    }
    sale.surcharge = sale.discount = 0;
    model.PrintInDocument(LeftRight("CANCELADO ACRESCIMO/DESCONTO SUBTOTAL", ""), !fiscal);
    if (fiscal) TapeSubtotalAdjusted(model, sale.ItemsTotal(), 0);
  } else {
    // A percentage is of the items' total, whatever surcharge or discount the subtotal already
    // has.
    std::optional<std::int64_t> adjustment = Adjustment(model, parameters, sale.ItemsTotal());
    if (!adjustment) return BadParameter("ValorAcrescimo");
    // An adjustment of zero is accepted without printing and does not use up the one allowed.
    if (*adjustment == 0) return Ok();
    // The sign picks the slot, so one surcharge and one discount can stand side by side, but not
    // two of a kind.
    std::int64_t& slot = *adjustment > 0 ? sale.surcharge : sale.discount;
    if (slot != 0) return Error(corbex_error::kAdjustmentNotAllowed);
    // The discount must be smaller than the present total, an earlier surcharge included, so the
    // sale never drops to zero or below.
    if (-*adjustment >= sale.Total()) return Error(corbex_error::kBadAmount);
    if (fiscal) {
      BookAdjustment(model, *adjustment, +1);
      ApportionSubtotal(model, sale, *adjustment);
    }
    // Stored without its sign; the slot tells which kind it is.
    slot = std::abs(*adjustment);
    model.PrintInDocument(
        LeftRight(*adjustment > 0 ? "ACRESCIMO SUBTOTAL" : "DESCONTO SUBTOTAL",
                  (*adjustment > 0 ? "+" : "-") + PrintedCents(std::abs(*adjustment))),
        !fiscal);
    if (fiscal) TapeSubtotalAdjusted(model, sale.ItemsTotal(), *adjustment);
  }
  if (fiscal) UpdateNetSales(model);
  UpdateDocumentTotals(model);
  return Ok();
}

CorbexReply PagaCupom(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<std::int64_t> value = parameters.Decimal("Valor", 2);
  if (!value) return BadParameter("Valor");
  // Refused before any booking, so a payment is never taken with its text lost.
  if (parameters.Has("TextoAdicional") && !parameters.Text("TextoAdicional")) {
    return BadParameter("TextoAdicional");
  }
  if (!parameters.Has("CodMeioPagamento") && !parameters.Has("NomeMeioPagamento")) {
    return BadParameter("CodMeioPagamento");
  }
  if (!SaleOpen(model)) return NoCoupon();
  std::optional<int> code = FindPaymentMeans(model, parameters, "CodMeioPagamento");
  if (!code) return Error(corbex_error::kPaymentMeansNotProgrammed);
  SaleState& sale = model.coupon.sale;
  if (!sale.HasLiveItem()) return NoItemSold();
  if (*value <= 0) return Error(corbex_error::kBadAmount);
  // A payment may exceed what is owed, but none is taken once the total is covered. With 600 paid
  // of 1000 another 600 is accepted, and FinishCoupon turns the extra 200 into change.
  if (sale.Paid() >= sale.Total()) return Error(corbex_error::kBadAmount, "Cupom ja pago");

  // From now on items and subtotal adjustments are refused.
  sale.paying = true;
  // Paying twice with the same means adds up under one code.
  sale.paid[*code] += *value;
  AddCents(model, DayMeansTotal(*code), *value);
  AddCents(model, DocumentMeansTotal(*code), *value);
  UpdateDocumentTotals(model);
  const bool fiscal = model.Document() == DocumentType::FiscalCoupon;
  model.PrintInDocument(
      LeftRight(LiteralText(*PaymentMeansName(model, *code)), PrintedCents(*value)), !fiscal);
  if (fiscal) TapePayment(model, sale.Total(), *PaymentMeansName(model, *code), *value);
  if (std::optional<std::string> text = parameters.Text("TextoAdicional")) {
    model.PrintInDocument(LiteralText(*text) + "\n");
  }
  return Ok();
}

// Moves an amount paid with one means to another: in the coupon being paid, or in the last coupon
// while no other document followed it (a document of its own, COO + 1).
CorbexReply EstornaMeioPagamento(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<std::int64_t> value = parameters.Decimal("Valor", 2);
  if (!value) return BadParameter("Valor");
  if (!parameters.Integer("CodMeioPagamentoOrigem")) return BadParameter("CodMeioPagamentoOrigem");
  if (!parameters.Integer("CodMeioPagamentoDestino")) {
    return BadParameter("CodMeioPagamentoDestino");
  }
  std::optional<int> origin = FindPaymentMeans(model, parameters, "CodMeioPagamentoOrigem");
  std::optional<int> destination = FindPaymentMeans(model, parameters, "CodMeioPagamentoDestino");
  if (!origin || !destination) return Error(corbex_error::kPaymentMeansNotProgrammed);

  // A coupon without a payment yet has nothing to move, and an open document rules out the last
  // coupon, so that case is refused as well.
  const bool inCoupon = model.Document() == DocumentType::FiscalCoupon && model.coupon.sale.paying;
  if (!inCoupon && !LastCouponAvailable(model)) return Error(corbex_error::kNoLastCoupon);
  SaleState& sale = inCoupon ? model.coupon.sale : model.coupon.last;
  // A means that was not used counts as zero and so can't cover the value. The amount moved may be
  // part of what was paid, but not more.
  if (*value <= 0 || sale.paid[*origin] < *value || *origin == *destination) {
    return Error(corbex_error::kBadAmount);
  }
  // The sum paid stays the same, so the change is not affected.
  sale.paid[*origin] -= *value;
  sale.paid[*destination] += *value;
  AddCents(model, DayMeansTotal(*origin), -*value);
  AddCents(model, DayMeansTotal(*destination), *value);
  std::string image =
      LeftRight("ESTORNO " + LiteralText(*PaymentMeansName(model, *origin)),
                std::string("-").append(PrintedCents(*value))) +
      LeftRight(LiteralText(*PaymentMeansName(model, *destination)), PrintedCents(*value));
  if (inCoupon) {
    // The document totals describe the coupon still open; for a finished coupon only the day's
    // totals move.
    AddCents(model, DocumentMeansTotal(*origin), -*value);
    AddCents(model, DocumentMeansTotal(*destination), *value);
    model.PrintInDocument(image);
  } else {
    // The reversal is a document of its own, so its header bears the COO that comes next.
    model.PrintReport(DocumentHeader(model, model.Count("COO") + 1) +
                          "ESTORNO DE MEIO DE PAGAMENTO\n" + image + DocumentTrailer(model),
                      TapeKind::Other, "ESTORNO DE MEIO DE PAGAMENTO\n" + image);
    // The report has advanced COO. Without this the last coupon could no longer be cancelled or
    // copied.
    model.coupon.reachableAt = model.Count("COO");
  }
  return Ok();
}

// The open coupon (or non-fiscal receipt), or else the last coupon while no document followed it.
CorbexReply CancelaCupom(PrinterModel& model, const CorbexParameters& parameters) {
  if (parameters.Has("Operador") && !parameters.Text("Operador")) return BadParameter("Operador");
  const std::string operatorName = parameters.Text("Operador").value_or("");
  CouponState& coupon = model.coupon;
  if (model.Document() == DocumentType::FiscalCoupon) {
    // Must come before CancelSale, which marks the items cancelled and so would change the total
    // given to the tape.
    TapeOpenCouponCancelled(model, coupon.sale.ItemsTotal());
    // The change is 0 because FinishCoupon, which books it, has not run for an open coupon.
    CancelSale(model, coupon.sale, 0);
    model.PrintInDocument("CUPOM CANCELADO\n");
    model.CloseDocument(operatorName);
    model.Increment("CFC");
    coupon.sale = SaleState{};
    return Ok();
  }
  if (model.Document() == DocumentType::NonFiscalReceipt) {
    // Payments are what PagaCupom booked to the day for a receipt, so these are taken back, and no
    // fiscal cancellation is recorded.
    for (const auto& [code, amount] : coupon.sale.paid)
      AddCents(model, DayMeansTotal(code), -amount);
    model.PrintInDocument("COMPROVANTE CANCELADO\n");
    model.CloseDocument(operatorName);
    model.Increment("NFC");
    coupon.sale = SaleState{};
    return Ok();
  }
  if (!LastCouponAvailable(model)) return Error(corbex_error::kCannotCancel);
  // Read before CancelSale marks the items cancelled, since the printed line needs the total as it
  // was.
  const std::int64_t total = coupon.last.Total();
  CancelSale(model, coupon.last, coupon.lastChange);
  const std::string line = LeftRight("COO " + std::to_string(coupon.lastCoo), PrintedCents(total));
  model.PrintReport(DocumentHeader(model, model.Count("COO") + 1) + "CUPOM FISCAL CANCELADO\n" +
                        line + DocumentTrailer(model),
                    TapeKind::CouponCancellation, line);
  model.Increment("CFC");
  // Emptied and put out of reach, so the same coupon can't be cancelled twice.
  coupon.last = SaleState{};
  coupon.lastChange = 0;
  coupon.reachableAt = 0;
  return Ok();
}

// A copy of the last coupon as printed, while no other document followed it (COO + 1).
CorbexReply ImprimeCupomAdicional(PrinterModel& model, const CorbexParameters&) {
  if (!LastCouponAvailable(model)) return Error(corbex_error::kNoLastCoupon);
  std::string copy;
  // Searches the whole tape, so the latest entry with that COO wins; if there is none, the copy
  // holds its heading alone.
  for (const PrinterModel::PrintedDocument& document : model.DetailTape()) {
    if (document.coo == model.coupon.lastCoo) copy = document.image;
  }
  model.PrintReport("CUPOM ADICIONAL\n" + copy, TapeKind::Other,
                    "CUPOM ADICIONAL\n" + LeftRight("COO", std::to_string(model.coupon.lastCoo)));
  // The copy used up a COO of its own; this keeps the coupon within reach for another copy or a
  // cancel.
  model.coupon.reachableAt = model.Count("COO");
  return Ok();
}

// By CodMeioPagamentoProgram (cash -2 included) or by NomeMeioPagamento (any case).
CorbexReply LeMeioPagamento(PrinterModel& model, const CorbexParameters& parameters) {
  if (!parameters.Has("CodMeioPagamentoProgram") && !parameters.Has("NomeMeioPagamento")) {
    return BadParameter("CodMeioPagamentoProgram");
  }
  std::optional<int> code = FindPaymentMeans(model, parameters, "CodMeioPagamentoProgram");
  if (!code) return Error(corbex_error::kPaymentMeansNotProgrammed);
  // A means whose indicator was never set is answered as N.
  bool linked = model.Indicator(Indexed("PermiteVinculado", *code)).value_or(0) != 0;
  return Ok("CodMeioPagamento=" + std::to_string(*code) +
            " CodMeioPagamentoProgram=" + std::to_string(*code) + " NomeMeioPagamento=\"" +
            *PaymentMeansName(model, *code) + "\" PermiteVinculado=" + (linked ? "Y" : "N"));
}

// By CodAliquotaProgramavel (0 to 15). The percentage comes last: the host takes it up to the end.
CorbexReply LeAliquota(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<std::int64_t> slot = parameters.Integer("CodAliquotaProgramavel");
  if (!slot) return BadParameter("CodAliquotaProgramavel");
  std::optional<TaxRate> rate;
  // A slot outside the table leaves the rate empty and gets the same refusal as one that is not
  // programmed.
  if (*slot >= 0 && *slot < kTaxRateSlots) rate = ProgrammedTaxRate(model, static_cast<int>(*slot));
  if (!rate) return Error(corbex_error::kTaxRateNotProgrammed);
  // The part after the comma is filled up to two digits below: 1205 has the remainder 5 and is
  // sent as 12,05.
  std::string cents = std::to_string(rate->hundredths % 100);
  std::string description =
      model.Text(Indexed("DescricaoAliquota", static_cast<int>(*slot))).value_or("");
  return Ok(std::string("AliquotaICMS=") + (rate->icms ? "Y" : "N") +
            " CodAliquotaProgramavel=" + std::to_string(*slot) + " DescricaoAliquota=\"" +
            description + "\" PercentualAliquota=" + std::to_string(rate->hundredths / 100) + "," +
            std::string(2 - cents.size(), '0') + cents);
}

// By CodDepartamento (0 to 19).
CorbexReply LeDepartamento(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<std::int64_t> index = parameters.Integer("CodDepartamento");
  if (!index) return BadParameter("CodDepartamento");
  std::string name;
  if (*index >= 0 && *index < kDepartments) {
    name = model.Text(Indexed("NomeDepartamento", static_cast<int>(*index))).value_or("");
  }
  // An index out of range and a department without a name get the same answer.
  if (name.empty()) return Error(corbex_error::kDepartmentNotProgrammed);
  return Ok("CodDepartamento=" + std::to_string(*index) + " NomeDepartamento=\"" + name + "\"");
}

}  // namespace

void ProgramTaxRate(PrinterModel& model, int slot, std::int64_t hundredths, bool icms) {
  // The presence of this register is what makes a slot count as programmed, so a rate of 0 is a
  // programmed rate too.
  model.SetInteger(Indexed("PercentualAliquota", slot), hundredths);
  model.SetIndicator(Indexed("AliquotaICMS", slot), icms ? 1 : 0);
}

void ClearTaxRate(PrinterModel& model, int slot) {
  // Erased, not set to zero, because a zero would still count as a rate.
  model.EraseRegister(Indexed("PercentualAliquota", slot));
  model.EraseRegister(Indexed("AliquotaICMS", slot));
}

std::optional<TaxRate> ProgrammedTaxRate(const PrinterModel& model, int slot) {
  std::optional<std::int64_t> hundredths = model.Integer(Indexed("PercentualAliquota", slot));
  if (!hundredths) return std::nullopt;
  // A rate stored without its kind is taken as ICMS.
  return TaxRate{*hundredths, model.Indicator(Indexed("AliquotaICMS", slot)).value_or(1) != 0};
}

void ProgramPaymentMeans(PrinterModel& model, int code, std::string name, bool linkedAllowed) {
  // An empty name makes the code count as not programmed. Cash has a fixed name, which a text
  // stored here does not change.
  model.SetText(Indexed("NomeMeioPagamento", code), std::move(name));
  model.SetIndicator(Indexed("PermiteVinculado", code), linkedAllowed ? 1 : 0);
}

std::optional<std::string> PaymentMeansName(const PrinterModel& model, int code) {
  if (code == kCashCode) return std::string("Dinheiro");
  if (code < 0 || code >= kPaymentMeansCodes) return std::nullopt;
  std::optional<std::string> name = model.Text(Indexed("NomeMeioPagamento", code));
  if (!name || name->empty()) return std::nullopt;
  return name;
}

void ProgramDepartment(PrinterModel& model, int index, std::string name) {
  // An empty name takes the department out of use: VendeItem and LeDepartamento then refuse it.
  model.SetText(Indexed("NomeDepartamento", index), std::move(name));
}

void ProgramCouponDefaults(PrinterModel& model) {
  // Rates are in hundredths of a percent, and the last argument tells ICMS from service: slots 0
  // to 2 are ICMS rates, slot 3 a service rate of 5,00%.
  ProgramTaxRate(model, 0, 1800, true);
  ProgramTaxRate(model, 1, 1200, true);
  ProgramTaxRate(model, 2, 700, true);
  ProgramTaxRate(model, 3, 500, false);
  ProgramPaymentMeans(model, 0, "Cheque", true);
  ProgramPaymentMeans(model, 1, "Cartao", true);
  ProgramDepartment(model, 0, "GERAL");
  // Writing zeros makes these registers exist before the first sale. It also wipes what they held,
  // so this must not run in the middle of a day whose totals matter.
  for (int slot = 0; slot < kTaxRateSlots; ++slot) {
    model.SetMoney(Indexed("TotalDiaValorAliquota", slot), 0);
  }
  for (const char* name :
       {"TotalDiaSubstituicaoTributariaICMS", "TotalDiaIsencaoICMS", "TotalDiaNaoTributadoICMS",
        "TotalDiaSubstituicaoTributariaISSQN", "TotalDiaIsencaoISSQN", "TotalDiaNaoTributadoISSQN",
        "TotalDiaCancelamentosISSQN", "TotalDocDinheiro"}) {
    model.SetMoney(name, 0);
  }
  for (int code = 0; code < kPaymentMeansCodes; ++code) {
    model.SetMoney(DayMeansTotal(code), 0);
    model.SetMoney(DocumentMeansTotal(code), 0);
  }
  for (int index = 0; index < kDepartments; ++index) {
    model.SetMoney(Indexed("TotalDiaValorVendasDepartamento", index), 0);
    model.SetMoney(Indexed("TotalDiaQuantidadeVendasDepartamento", index), 0);
  }
}

CorbexReply NoItemSold() {
  return Error(corbex_error::kNoSuchItem, "Nenhum item vendido");
}

// Settles a fully paid coupon: books and prints the change and keeps the sale as the last coupon.
// Returns nullopt on success, or a refusal before anything is written. It does not close the
// document; that is left to the caller.
std::optional<CorbexReply> FinishCoupon(PrinterModel& model) {
  CouponState& coupon = model.coupon;
  SaleState& sale = coupon.sale;
  if (!sale.HasLiveItem()) return NoItemSold();
  const std::int64_t total = sale.Total();
  const std::int64_t paid = sale.Paid();
  if (paid < total) return Error(corbex_error::kPaymentIncomplete);
  const std::int64_t change = paid - total;
  model.SetMoney("TotalDocTroco", MoneyFromCents(change));
  AddCents(model, "TotalDiaTroco", change);
  model.PrintInDocument(
      LeftRight("TOTAL", PrintedCents(total)) + LeftRight("TROCO", PrintedCents(change)), false);
  // The open sale is still in place here; the tape must be told before it is cleared below.
  TapeCouponClosing(model, change);
  coupon.last = sale;
  coupon.lastChange = change;
  // COO is still the coupon's own at this point, so the number must be taken before another
  // document is printed.
  coupon.lastCoo = model.Count("COO");
  coupon.reachableAt = coupon.lastCoo;
  // Cleared after the copy to coupon.last, which later cancels, copies and payment reversals work
  // on.
  sale = SaleState{};
  return std::nullopt;
}

void AddCouponCommands(CorbexCommandTable& table) {
  table.Add("AbreCupomFiscal", AbreCupomFiscal);
  table.Add("VendeItem", VendeItem);
  table.Add("AcresceItemFiscal", AcresceItemFiscal);
  table.Add("CancelaItemFiscal", CancelaItemFiscal);
  table.Add("AcresceSubtotal", AcresceSubtotal);
  table.Add("PagaCupom", PagaCupom);
  table.Add("EstornaMeioPagamento", EstornaMeioPagamento);
  table.Add("CancelaCupom", CancelaCupom);
  table.Add("ImprimeCupomAdicional", ImprimeCupomAdicional);
  table.Add("LeMeioPagamento", LeMeioPagamento);
  table.Add("LeAliquota", LeAliquota);
  table.Add("LeDepartamento", LeDepartamento);
}

}  // namespace emulator
