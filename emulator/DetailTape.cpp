/*
 * Builds the detail tape: for each document, a printed image and the facts it was made from, kept
 * side by side in a TapeRecord. StartTape opens a record with header and titles, the Tape
 * functions add to the model's open record as the sale goes on, and FinishTape ends it with the
 * footer. AppendTape does the writing for them and tracks columns as the printer would.
 * PrintReduction runs the whole sequence for the Z and then resets the day, while TapeImage joins
 * the stored images of a range.
 */
#include "emulator/DetailTape.h"

#include <algorithm>
#include <cstdint>

#include "emulator/CouponCommands.h"
#include "emulator/DocumentCommands.h"
#include "emulator/Printouts.h"
#include "emulator/ReaderRegisters.h"
#include "emulator/ReductionTaxTotals.h"

namespace emulator {

namespace {

constexpr char kEsc = 27;
constexpr char kDegree = '\xB0';

// Print image with the number of columns it takes (literal marks and escapes take none).
struct Text {
  std::string image;
  // Counted apart from image.size() because Row pads by columns: a marked character takes two
  // bytes in image and one column on paper.
  std::size_t width = 0;
};

Text Host(std::string_view text) {
  return {LiteralText(text), text.size()};
}

// A literal of our own, already in the printer's code page.
Text Fixed(std::string_view text) {
  return {std::string(text), text.size()};
}

Text operator+(Text a, const Text& b) {
  a.image += b.image;
  a.width += b.width;
  return a;
}

// left, blanks, then right ending at the last of columns (one blank when they do not fit).
std::string Row(const Text& left, const Text& right, std::size_t columns = kPrintColumns) {
  // With 10 and 5 columns used out of 40, 25 blanks go between. A pair that is too wide is not
  // cut: it gets one blank and runs on to the next paper line.
  std::size_t used = left.width + right.width;
  std::size_t blanks = used < columns ? columns - used : 1;
  return left.image + std::string(blanks, ' ') + right.image + "\n";
}

std::string Row(std::string_view left, std::string_view right) {
  return Row(Fixed(left), Fixed(right));
}

std::string Dashes() {
  return std::string(kPrintColumns, '-') + "\n";
}

std::string Title(std::string_view title) {
  // A title as wide as the paper or wider gets no blanks; without the test the unsigned
  // subtraction would wrap.
  std::string line(title.size() < kPrintColumns ? (kPrintColumns - title.size()) / 2 : 0, ' ');
  return std::string{kEsc, 'E', '1'} + line + std::string(title) + "\n" +
         std::string{kEsc, 'E', '0'};
}

std::vector<std::string_view> Titles(TapeKind kind) {
  switch (kind) {
    case TapeKind::Coupon:
    case TapeKind::CancelledCoupon:
      return {"CUPOM FISCAL"};
    case TapeKind::CouponCancellation:
      return {"CUPOM FISCAL", "CANCELAMENTO"};
    case TapeKind::XReading:
      return {"LEITURA  X"};
    case TapeKind::Reduction:
      return {"REDU\x80\xC7O  Z"};
    case TapeKind::ManagerialReport:
      return {"RELATORIO GERENCIAL"};
    case TapeKind::LinkedReceipt:
      return {"COMPROVANTE CREDITO OU DEBITO"};
    case TapeKind::FiscalMemoryReading:
      return {"LEITURA MEMORIA FISCAL"};
    case TapeKind::NonFiscalReceipt:
      return {"COMPROVANTE NAO-FISCAL"};
    case TapeKind::Other:
      break;
  }
  return {};
}

bool IsCoupon(TapeKind kind) {
  return kind == TapeKind::Coupon || kind == TapeKind::CancelledCoupon ||
         kind == TapeKind::CouponCancellation;
}

// A price in thousandths with 2 decimals, or 3 when its third is not 0.
std::string PriceText(std::int64_t price, int decimals) {
  if (decimals == 2) return PrintedCents(price / 10);
  // 1234 gives 1,00 from its whole units; the two decimals are cut off and 234 is put in their
  // place, which makes 1,234.
  std::string units = PrintedCents(price / 1000 * 100);
  return units.substr(0, units.size() - 2) + Padded(price % 1000, 3);
}

// A quantity in thousandths: "2" when whole and compact, else three decimals ("2,500").
std::string QuantityText(std::int64_t quantity, bool compact) {
  // 2000 is 2 when compact and 2,000 when not; 2500 is 2,500 both ways.
  if (compact && quantity % 1000 == 0) return std::to_string(quantity / 1000);
  return std::to_string(quantity / 1000) + "," + Padded(quantity % 1000, 3);
}

// The item's lines in the first form that fits: one line (quantity 1, a price of whole cents, a
// unit of at most two characters), condensed (with ImprimeItem1Linha on), two lines.
std::string ItemLines(const PrinterModel& model, TapeItem& item) {
  // Besides building the lines, this records in item what was printed: form gets the layout
  // chosen, and flag is cleared when that layout leaves it out.
  const Text head = Fixed(ItemLabel(static_cast<std::size_t>(item.number)) + " ") +
                    Host(item.code) + (item.description.empty() ? Text{} : Fixed(" ")) +
                    Host(item.description);
  const Text value = Fixed(PrintedCents(item.gross) + kDegree);
  const Text totalizer = Fixed(" " + item.totalizer + " ");
  const Text flag = item.flag ? Fixed(std::string{item.flag, ' '}) : Text{};
  const bool single = item.quantity == 1000 && item.priceDecimals == 2;
  if (model.Count("ImprimeItem1Linha") == 1) {
    if (single && item.unit.size() <= 2) {
      Text right = Fixed("1") + Host(item.unit) + totalizer + value;
      // The 1 is the blank that Row puts at least between the two halves, so a line that passes
      // fits the paper.
      if (head.width + 1 + right.width <= kPrintColumns) {
        item.form = ItemForm::OneLine;
        item.flag = 0;
        return Row(head, right);
      }
    }
    // One unit shows as 1UN; 2500 of KG at 3990 shows as 2,500KGx3,99.
    Text quantity = single ? Fixed("1") + Host(item.unit)
                           : Fixed(QuantityText(item.quantity, true)) + Host(item.unit) +
                                 Fixed("x" + PriceText(item.price, item.priceDecimals));
    Text right = quantity + totalizer + flag + value;
    if (head.width + 1 + right.width <= kCondensedColumns) {
      item.form = ItemForm::Condensed;
      // The escape must come first on the line: AppendTape takes the condensed width only at
      // column 0.
      return std::string{kEsc, '!', '\x01'} + Row(head, right, kCondensedColumns);
    }
  }
  // The fallback has no width test: code and description get a line of their own, and quantity,
  // price and totalizer go below with the amount at the right.
  item.form = ItemForm::TwoLines;
  Text values = Fixed(QuantityText(item.quantity, false)) + Host(item.unit) +
                Fixed(" X " + PriceText(item.price, item.priceDecimals)) + totalizer + flag;
  return head.image + "\n" + Row(values, value);
}

// The pointer goes into the record's item vector, so it is good only until another item is added;
// nullptr when no item has that number.
TapeItem* FindItem(TapeRecord& record, int number) {
  for (TapeItem& item : record.coupon.items) {
    if (item.number == number) return &item;
  }
  return nullptr;
}

// --- The Z -------------------------------------------------------------------------------

std::int64_t Cents(const PrinterModel& model, std::string_view name) {
  // Money registers hold ten-thousandths: 123400 becomes 1234 cents, and what is below a cent is
  // dropped. A register that does not exist counts as 0.
  return model.Money(name).value_or(0) / 100;
}

std::string RateText(std::int64_t hundredths) {
  return Padded(hundredths / 100, 2) + "," + Padded(hundredths % 100, 2);
}

// Rate lines: "T00=18,00" (slot, rate) or "T18,00%" (rate only), the slot's total at 16-30.
std::string RateLines(const TapeReduction& z) {
  std::string lines;
  for (const TapeReduction::Rate& rate : z.rates) {
    std::string left = z.percentLines ? std::string(1, rate.kind) + RateText(rate.hundredths) + "%"
                                      : std::string(1, rate.kind) + Padded(rate.slot, 2) + "=" +
                                            RateText(rate.hundredths);
    std::string amount = PrintedCents(rate.cents);
    // An amount of 0,00 takes 11 blanks to end at column 30. min keeps the unsigned subtraction
    // from wrapping when the amount is longer than 15.
    lines += BlankPadded(left, 15) +
             std::string(15 - std::min<std::size_t>(amount.size(), 15), ' ') + amount + "\n";
  }
  return lines;
}

// Takes a snapshot of the registers while they still hold the day. The order in which totals and
// means are added here is the order ReductionBody prints them in.
TapeReduction ReductionFacts(const PrinterModel& model, const DateTime& when) {
  TapeReduction z;
  z.crz = model.Count("CRZ");
  z.cro = model.Count("CRO");
  std::optional<Date> opened = model.DateRegister("DataAbertura");
  // The opening date counts only while the day is open. A day opened on the 5th and reduced after
  // midnight is still reported as the 5th; with no day open, the date of the Z itself is used.
  const bool dayOpen = (model.Count("Indicadores") & indicator_bit::kDayOpen) != 0 && opened;
  z.movement = dayOpen ? *opened : when.date;
  z.grossSales = Cents(model, "TotalDiaVendaBruta");
  z.grandTotal = Cents(model, "GT");
  z.percentLines = model.Text("FormaLinhaAliquota").value_or("=") == "%";
  for (int slot = 0; slot < kTaxRateSlots; ++slot) {
    // A slot not programmed leaves no line, while one programmed but without sales prints 0,00.
    if (std::optional<TaxRate> rate = ProgrammedTaxRate(model, slot)) {
      z.rates.push_back({rate->icms ? 'T' : 'S', slot, rate->hundredths,
                         Cents(model, Indexed("TotalDiaValorAliquota", slot))});
    }
  }
  std::int64_t nonFiscalTotal = 0;
  for (int index = 0; index < kNonFiscalTotalizers; ++index) {
    if (std::optional<std::string> name = NonFiscalTotalizerName(model, index)) {
      std::int64_t cents = Cents(model, Indexed("TotalDiaNaoFiscal", index));
      nonFiscalTotal += cents;
      z.nonFiscal.push_back({BlankPadded(name->substr(0, 16), 16), cents});
    }
  }
  for (const SpecialTotal& special : kSpecialTotals) {
    z.totals.push_back({special.code, Cents(model, special.dayTotal)});
  }
  static constexpr std::pair<const char*, const char*> kAdjustments[] = {
      {"Can-T", "TotalDiaCancelamentosICMS"},
      {"DT", "TotalDiaDescontos"},
      {"AT", "TotalDiaAcrescimos"},
      {"Can-S", "TotalDiaCancelamentosISSQN"},
  };
  for (auto [code, dayTotal] : kAdjustments) z.totals.push_back({code, Cents(model, dayTotal)});
  z.totals.push_back({"OPNF", nonFiscalTotal});
  z.means.push_back({BlankPadded("Dinheiro", 16), Cents(model, "TotalDiaDinheiro")});
  for (int code = 0; code < kPaymentMeansCodes; ++code) {
    if (std::optional<std::string> name = PaymentMeansName(model, code)) {
      z.means.push_back({BlankPadded(name->substr(0, 16), 16),
                         Cents(model, Indexed("TotalDiaMeioPagamento", code))});
    }
  }
  z.means.push_back({"TROCO", Cents(model, "TotalDiaTroco")});
  return z;
}

// The label each named totalizer is printed under.
std::string_view TotalLabel(std::string_view code) {
  // Where a letter from A to F follows a hex escape, the literal is split, or the letter would be
  // read as part of the escape.
  static constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
      {"F1", "SUBSTITUI\x80\xC7O TRIBUT\xB5RIA ICMS:"},
      {"I1", "ISENTO ICMS:"},
      {"N1", "N\xC7O INCID\xD2NCIA ICMS:"},
      {"FS1", "SUBSTITUI\x80\xC7O TRIBUT\xB5RIA ISSQN:"},
      {"IS1", "ISENTO ISSQN:"},
      {"NS1", "N\xC7O INCID\xD2NCIA ISSQN:"},
      {"Can-T", "CANCELAMENTO ICMS:"},
      {"DT", "DESCONTO ICMS:"},
      {"AT", "ACR\x90SCIMO ICMS:"},
      {"Can-S", "CANCELAMENTO ISSQN:"},
      {"OPNF",
       "TOTAL OPERA\x80\xE5"
       "ES N\xC7O-FISCAIS"},
  };
  for (auto [known, label] : kLabels) {
    if (known == code) return label;
  }
  return code;
}

// The Z's lines after its title. No line may hold REDUÇÃO followed by Z (blanks aside): that is
// the title a reader looks for.
std::string ReductionBody(const TapeReduction& z, std::int64_t coo) {
  std::string body = Row("MOVIMENTO DO DIA:", FormatDate(z.movement));
  body += "CONTADORES\n";
  body +=
      Row("CONTADOR DE REIN\xD6"
          "CIO DE OPERA\x80\xC7O:",
          Padded(z.cro, 6));
  body +=
      Row("CONTADOR DE REDU\x80\xE5"
          "ES:",
          Padded(z.crz, 6));
  body += Row("CONTADOR DE ORDEM DE OPERA\x80\xC7O:", Padded(coo, 6));
  body += "TOTALIZADORES\n";
  body += Row("VENDA BRUTA DI\xB5RIA:", PrintedCents(z.grossSales));
  body += Row("TOTALIZADOR GERAL:", PrintedCents(z.grandTotal));
  body += RateLines(z);
  for (const TapeAmount& total : z.totals) {
    body += Row(TotalLabel(total.name), PrintedCents(total.cents));
  }
  body += "TOTALIZADORES N\xC7O FISCAIS\n";
  body += Row("DESCONTOS N\xC7O-FISCAIS:", "0,00");
  int index = 0;
  for (const TapeAmount& total : z.nonFiscal) {
    body += Row(Fixed(Padded(index++, 2) + " ") + Host(total.name) + Fixed("  0000"),
                Fixed(PrintedCents(total.cents)));
  }
  body += Row("ACR\x90SCIMOS N\xC7O-FISCAIS:", "0,00");
  body += Row("CANCELAMENTOS N\xC7O-FISCAIS:", "0,00");
  body += Dashes();
  body += "MEIOS DE PAGAMENTO\n";
  body += Row("    DESCRI\x80\xC7O", "VALOR R$");
  for (const TapeAmount& means : z.means) {
    body += Row(Fixed("    ") + Host(means.name), Fixed(PrintedCents(means.cents)));
  }
  return body;
}

// What the next day starts from: every day total at zero.
void ClearDayTotals(PrinterModel& model) {
  // GT is not listed, so the grand total carries on from day to day. A new day register must be
  // added here, or its amount would run into the next day's Z.
  for (const char* name :
       {"TotalDiaVendaBruta", "TotalDiaVendaLiquida", "TotalDiaDescontos", "TotalDiaAcrescimos",
        "TotalDiaCancelamentosICMS", "TotalDiaCancelamentosISSQN", "TotalDiaTroco",
        "TotalDiaImpostoICMS", "TotalDiaDinheiro", "TotalDiaSubstituicaoTributariaICMS",
        "TotalDiaIsencaoICMS", "TotalDiaNaoTributadoICMS", "TotalDiaSubstituicaoTributariaISSQN",
        "TotalDiaIsencaoISSQN", "TotalDiaNaoTributadoISSQN"}) {
    model.SetMoney(name, 0);
  }
  for (int slot = 0; slot < kTaxRateSlots; ++slot) {
    model.SetMoney(Indexed("TotalDiaValorAliquota", slot), 0);
  }
  for (int code = 0; code < kPaymentMeansCodes; ++code) {
    model.SetMoney(Indexed("TotalDiaMeioPagamento", code), 0);
  }
  for (int index = 0; index < kNonFiscalTotalizers; ++index) {
    model.SetMoney(Indexed("TotalDiaNaoFiscal", index), 0);
  }
  for (int index = 0; index < kDepartments; ++index) {
    model.SetMoney(Indexed("TotalDiaValorVendasDepartamento", index), 0);
    model.SetMoney(Indexed("TotalDiaQuantidadeVendasDepartamento", index), 0);
  }
}

bool InRange(const TapeRecord& record, const ReportRange& range) {
  if (range.byDate) {
    // A document belongs to the day it was opened, even if it closed after midnight. Both ends of
    // either range are included, and a range whose first is past its last matches nothing.
    int key = DateKey(record.opened.date);
    return key >= DateKey(range.firstDate) && key <= DateKey(range.lastDate);
  }
  return record.coo >= range.first && record.coo <= range.last;
}

}  // namespace

// Position and width are kept in the record, so a line may be built over several calls. The paper
// moves down by itself after the last column, which is why a newline right after a full line is
// not stored: a Row that exactly fills the paper ends without one.
void AppendTape(TapeRecord& record, std::string_view image) {
  std::size_t at = 0;
  while (at < image.size()) {
    const char c = image[at];
    if (c == kEsc) {
      const char kind = at + 1 < image.size() ? image[at + 1] : '\0';
      // Bytes in the whole sequence, escape included: 4 when a blank follows it, 3 for ! and E, 2
      // otherwise. They are copied as a unit so that the arguments are not counted as columns.
      const std::size_t length = kind == ' ' ? 4 : (kind == '!' || kind == 'E') ? 3 : 2;
      // The width set here lasts for one line; a newline or a full line puts it back to
      // kPrintColumns.
      if (kind == '!' && at + 2 < image.size() && record.column == 0) {
        record.width = image[at + 2] == 1 ? kCondensedColumns : kPrintColumns;
      }
      record.image += image.substr(at, length);
      at += length;
      continue;
    }
    if (c == '\n') {
      if (!record.lineFull) record.image += '\n';
      record.column = 0;
      record.width = kPrintColumns;
      record.lineFull = false;
      ++at;
      continue;
    }
    // A backslash and the byte it marks take one column together.
    const std::size_t length = c == '\\' ? 2 : 1;
    record.image += image.substr(at, length);
    at += length;
    record.lineFull = ++record.column == record.width;
    if (record.lineFull) {
      record.column = 0;
      record.width = kPrintColumns;
    }
  }
}

std::string UserHeader(const PrinterModel& model) {
  std::string header = LiteralText(model.Text("Cliche").value_or(""));
  if (!header.empty() && header.back() != '\n') header += '\n';
  header += "CNPJ:" + LiteralText(model.Text("CNPJ").value_or("")) + "\n";
  header += "IE:" + LiteralText(model.Text("IE").value_or("")) + "\n";
  header += "IM:" + LiteralText(model.Text("IM").value_or("")) + "\n";
  return header + Dashes();
}

std::string DocumentLine(const DateTime& when, std::string_view label, std::int64_t number,
                         std::int64_t coo) {
  // Number 12 with the label CCF: prints as CCF:000012, and COO 45 as COO:000045.
  return FormatDate(when.date) + " " + FormatTime(when.time) + "   " + std::string(label) +
         Padded(number, 6) + "      COO:" + Padded(coo, 6) + "\n";
}

std::string TapeFooter(const PrinterModel& model, const DateTime& when) {
  const std::string version = model.Text("VersaoSW").value_or("");
  // This firmware prints date and time at the end of the FAB line; others put them on the BR line,
  // from column 29.
  const bool oldFirmware = version == "01.00.00";
  const std::string dateTime = FormatDate(when.date) + " " + FormatTime(when.time);
  std::string footer = Dashes();
  footer +=
      Row(Fixed("VERS\xC7O:") + Host(version),
          Fixed("ECF:" + Padded(model.Count("ECF"), 3) + " LJ:" + Padded(model.Count("Loja"), 4)));
  footer += LiteralText(BlankPadded(model.Text("Marca").value_or(""), 11) +
                        BlankPadded(model.Text("Modelo").value_or(""), 21) +
                        model.Text("TipoECF").value_or("")) +
            "\n";
  if (!oldFirmware) footer += BlankPadded("BR", 28) + dateTime + "\n";
  std::string serial = model.Text("NumeroSerieECF").value_or("").substr(0, 20);
  std::string letter = model.Text("MFAdicional").value_or("").substr(0, 1);
  // Padding is done before LiteralText, so the marks it adds do not use up columns.
  footer += "FAB:" + LiteralText(BlankPadded(serial, 20) + BlankPadded(letter, 1));
  if (oldFirmware) footer += "  " + dateTime;
  return footer + "\n";
}

// Reads CCF, GNF, CDC and GRG as they stand and moves none of them: a caller that wants this
// document counted must increment first, as PrintReduction does with GNF.
TapeRecord StartTape(const PrinterModel& model, TapeKind kind, std::int64_t coo,
                     const DateTime& when) {
  TapeRecord record;
  record.kind = kind;
  record.coo = coo;
  record.opened = record.closed = when;
  record.owner = model.Count("ContadorProprietarios");
  const bool coupon = IsCoupon(kind);
  record.number = model.Count(coupon ? "CCF" : "GNF");
  AppendTape(record,
             UserHeader(model) + DocumentLine(when, coupon ? "CCF:" : "GNF:", record.number, coo));
  for (std::string_view title : Titles(kind)) AppendTape(record, Title(title));
  if (kind == TapeKind::Coupon) {
    AppendTape(record, "ITEM CODIGO DESCRICAO QTD UN VL.UNIT ST VL.ITEM\n");
  } else if (kind == TapeKind::LinkedReceipt || kind == TapeKind::ManagerialReport) {
    const bool linked = kind == TapeKind::LinkedReceipt;
    record.counter = model.Count(linked ? "CDC" : "GRG");
    AppendTape(record, (linked ? "CDC:" : "GRG:") + Padded(record.counter, 6) + "\n");
  }
  return record;
}

void FinishTape(const PrinterModel& model, TapeRecord& record, std::string_view operatorName) {
  // Text held back until after the payments goes out first and is then emptied, so it cannot print
  // twice. The footer shows record.closed, which has to be set before this call.
  AppendTape(record, record.afterPayments);
  record.afterPayments.clear();
  if (!operatorName.empty()) AppendTape(record, "OPERADOR: " + LiteralText(operatorName) + "\n");
  AppendTape(record, TapeFooter(model, record.closed));
}

void TapeItemSold(PrinterModel& model, TapeItem item) {
  TapeRecord& record = model.OpenTape();
  // Every item line says how the printer takes an amount past the cent: "A" while it rounds, "T"
  // while it truncates (the one-line form has no room for it).
  item.flag = model.Count("Arredondamento") == 1 ? 'T' : 'A';
  // 3990 is 3,99 with two decimals, while 3995 needs three. ItemLines reads this, so it is set
  // before the lines are built.
  item.priceDecimals = item.price % 10 == 0 ? 2 : 3;
  // These codes get the 1 that the Z's totals carry, so F becomes F1; other totalizers pass
  // unchanged.
  for (const char* special : {"F", "I", "N", "FS", "IS", "NS"}) {
    if (item.totalizer == special) item.totalizer += "1";
  }
  // ItemLines comes before push_back because it writes form and flag into item.
  AppendTape(record, ItemLines(model, item));
  record.coupon.items.push_back(std::move(item));
}

void TapeItemCancelled(PrinterModel& model, int number, std::int64_t cents) {
  TapeRecord& record = model.OpenTape();
  // An unknown number marks nothing, yet the line is still printed. cents comes without a sign;
  // the minus is added in front.
  if (TapeItem* item = FindItem(record, number)) item->cancelled = true;
  AppendTape(record, Row("item cancelado:" + ItemLabel(static_cast<std::size_t>(number)),
                         std::string("-").append(PrintedCents(cents))));
}

void TapeItemAdjusted(PrinterModel& model, int number, std::int64_t adjustment) {
  TapeRecord& record = model.OpenTape();
  const std::string label = ItemLabel(static_cast<std::size_t>(number));
  TapeItem* item = FindItem(record, number);
  if (adjustment == 0) {
    AppendTape(record, "cancelado acr/desc item " + label + "\n");
    return;
  }
  // The sign picks the field and the amount is stored positive: -150 becomes a discount of 150 and
  // prints as -1,50.
  if (item) (adjustment > 0 ? item->surcharge : item->discount) = std::abs(adjustment);
  AppendTape(record, adjustment > 0 ? Row("acr\x82scimo item " + label,
                                          std::string("+").append(PrintedCents(adjustment)))
                                    : Row("desconto item " + label,
                                          std::string("-").append(PrintedCents(-adjustment))));
}

void TapeSubtotalAdjusted(PrinterModel& model, std::int64_t itemsTotal, std::int64_t adjustment) {
  TapeRecord& record = model.OpenTape();
  TapeCoupon& coupon = record.coupon;
  if (adjustment == 0) {
    AppendTape(record, "cancelado acr/desc subtotal\n");
    return;
  }
  // Only the first adjustment prints the subtotal and keeps it; a later one finds it set.
  if (!coupon.subtotal) {
    coupon.subtotal = itemsTotal;
    AppendTape(record, Row("SUBTOTAL R$", PrintedCents(itemsTotal)));
  }
  (adjustment > 0 ? coupon.surcharge : coupon.discount) = std::abs(adjustment);
  AppendTape(record, adjustment > 0
                         ? Row("acr\x82scimo", std::string("+").append(PrintedCents(adjustment)))
                         : Row("DESCONTO", std::string("-").append(PrintedCents(-adjustment))));
}

void TapePayment(PrinterModel& model, std::int64_t total, std::string_view means,
                 std::int64_t cents) {
  TapeRecord& record = model.OpenTape();
  // TOTAL is printed once, ahead of the first payment; the total passed with later payments is
  // ignored.
  if (!record.paying) {
    record.paying = true;
    record.coupon.total = total;
    AppendTape(record, Row("TOTAL R$", PrintedCents(total)));
  }
  record.coupon.payments.push_back({std::string(means), cents});
  AppendTape(record, Row(Host(means), Fixed(PrintedCents(cents))));
}

void TapeCouponClosing(PrinterModel& model, std::int64_t change) {
  TapeRecord& record = model.OpenTape();
  record.coupon.change = change;
  AppendTape(record, Row("TROCO", PrintedCents(change)) + Dashes());
}

void TapeOpenCouponCancelled(PrinterModel& model, std::int64_t itemsTotal) {
  TapeRecord& record = model.OpenTape();
  // A coupon cancelled before its first adjustment or payment has shown no sum yet, so it gets its
  // subtotal now.
  if (!record.coupon.subtotal && !record.coupon.total) {
    record.coupon.subtotal = itemsTotal;
    AppendTape(record, Row("SUBTOTAL R$", PrintedCents(itemsTotal)));
  }
  record.kind = TapeKind::CancelledCoupon;
  AppendTape(record, Title("CUPOM FISCAL CANCELADO"));
}

void TapeConsumer(PrinterModel& model, const std::optional<std::string>& id,
                  const std::optional<std::string>& name) {
  TapeCoupon& coupon = model.OpenTape().coupon;
  // A name given without an id is ignored. Nothing is printed here: the buyer is only stored with
  // the coupon's facts.
  if (!id) return;
  coupon.buyerId = *id;
  coupon.buyerName = name.value_or("");
}

// The order matters: the counters move before StartTape reads them, the facts are taken before
// RecordReduction, and the totals are cleared only once the paper callback has read them.
void PrintReduction(PrinterModel& model, std::string_view operatorName,
                    const ReductionPaper& paper) {
  model.Increment("COO");
  model.Increment("GNF");
  const DateTime now = model.Now();
  TapeReduction facts = ReductionFacts(model, now);  // before the Z closes the day
  RecordReduction(model, now);
  // Read again, so the tape shows CRZ as RecordReduction left it and not as it was in the
  // snapshot.
  facts.crz = model.Count("CRZ");
  TapeRecord record = StartTape(model, TapeKind::Reduction, model.Count("COO"), now);
  record.reduction = std::move(facts);
  AppendTape(record, ReductionBody(record.reduction, record.coo));
  FinishTape(model, record, operatorName);
  // A caller's paper changes only the printed image; the tape keeps record.image either way.
  std::string image = paper ? paper(model, record.coo) : record.image;
  // Braced initializers are evaluated left to right, so record.coo is read before record is moved
  // from.
  model.AddPrinted({record.coo, now, DocumentType::None, std::move(image), std::move(record)});
  ClearDayTotals(model);
  // After the Z the last coupon can no longer be cancelled, copied or have a payment reversed.
  model.coupon.reachableAt = 0;
  model.SetIndicator("DiaFechado", 1);
}

std::string TapeImage(const PrinterModel& model, const ReportRange& range,
                      std::optional<std::int64_t> owner) {
  std::string image;
  for (const PrinterModel::PrintedDocument& document : model.DetailTape()) {
    // owner is matched against the ContadorProprietarios value the record took at its start;
    // without one, documents of every owner go in. Images are joined in tape order with nothing
    // between them.
    if (InRange(document.tape, range) && (!owner || *owner == document.tape.owner)) {
      image += document.tape.image;
    }
  }
  return image;
}

}  // namespace emulator
