/*
 * Answers classic commands against a PrinterModel: Answer splits the command name from its fields
 * and calls one handler, which gives back done, status data or a two-digit refusal. Handlers check
 * the document state and the fields before they change anything. The open document, the registers
 * and the day totals live in the model, while the coupon's items, adjustment and payments live in
 * ClassicPrinter, so each handler has to keep both in step. A coupon is opened, sold on,
 * optionally adjusted, paid and closed; adjusting or paying ends the selling.
 */
#include "emulator/ClassicPrinter.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "emulator/ClassicFrame.h"
#include "emulator/Printouts.h"

namespace emulator {

namespace {

using namespace classic_error;

// Pay accepts means 1 to this number, and ReadRegister answers registers 50 to 65 from it.
constexpr int kPaymentMeans = 16;
constexpr int kTaxSlots = 16;

ClassicAnswer Done() {
  return {ClassicAnswer::Kind::Done, {}};
}
ClassicAnswer Status(std::string data) {
  return {ClassicAnswer::Kind::Status, std::move(data)};
}
ClassicAnswer Refuse(int number) {
  return {ClassicAnswer::Kind::Refused, Padded(number, 2)};
}

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The command's fields taken one fixed width after another.
class Fields {
 public:
  explicit Fields(std::string_view text) : rest_(text) {}
  std::optional<std::string_view> Text(std::size_t width) {
    // A text that is too short is left uncut, so a narrower field asked for next may still
    // succeed. Callers must check each result, not just the last one.
    if (rest_.size() < width) return std::nullopt;
    std::string_view field = rest_.substr(0, width);
    rest_.remove_prefix(width);
    return field;
  }
  std::string_view Rest() const { return rest_; }

 private:
  // A view into the command text, as are the fields handed out, so that text must outlive them.
  std::string_view rest_;
};

// A numeric field: nullopt when missing (syntax) and -1 when it holds other characters.
std::optional<std::int64_t> Number(Fields& fields, std::size_t width) {
  std::optional<std::string_view> text = fields.Text(width);
  if (!text) return std::nullopt;
  // Digits alone cannot give a negative number, which leaves -1 free as the mark; a sign or a
  // blank in the field also ends here.
  if (!AllDigits(*text)) return -1;
  // The widest numeric field read in this file has 15 digits, far below the 64-bit limit, so the
  // sum needs no overflow test.
  std::int64_t value = 0;
  for (char c : *text) value = value * 10 + (c - '0');
  return value;
}

// Refusal for a numeric field that is missing or not numeric; 0 when it is fine.
int NumberProblem(const std::optional<std::int64_t>& value) {
  if (!value) return kSyntax;
  return *value < 0 ? kNotNumeric : 0;
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return std::string(text);
}

std::string Hex(std::uint8_t byte) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

// The model's money is a hundred times finer than a cent: 1050000 there gives 10500 cents. A
// register that was not set counts as zero.
std::int64_t Cents(const PrinterModel& model, std::string_view name) {
  return model.Money(name).value_or(0) / 100;
}

// The refusal of a command that needs no document in issue; 0 when none is.
int DocumentOpenProblem(const PrinterModel& model) {
  switch (model.Document()) {
    case DocumentType::None:
      return 0;
    case DocumentType::FiscalCoupon:
      return kDuringCoupon;
    default:
      return kDuringNonFiscal;
  }
}

bool DayClosed(const PrinterModel& model) {
  return model.Indicator("DiaFechado").value_or(0) != 0;
}

bool ValidDate(std::int64_t ddmmyy) {
  // Splits the number by division: 150324 gives day 15 and month 3.
  std::int64_t day = ddmmyy / 10000, month = ddmmyy / 100 % 100;
  return day >= 1 && day <= 31 && month >= 1 && month <= 12;
}

// Expects a number that passed ValidDate. The two-digit year falls in 2000 to 2099, so 150324
// becomes 15 March 2024.
Date DateOf(std::int64_t ddmmyy) {
  return Date{static_cast<int>(ddmmyy / 10000), static_cast<int>(ddmmyy / 100 % 100),
              2000 + static_cast<int>(ddmmyy % 100)};
}

std::string SixDigitDate(const Date& date) {
  return Padded(date.day, 2) + Padded(date.month, 2) + Padded(date.year % 100, 2);
}

// The 4-digit rate of a tax slot (1 to 16); "0000" when the slot is not programmed.
std::string TaxRate(const PrinterModel& model, int slot) {
  std::string rates = model.Text(kClassicTaxRates).value_or("");
  // The rates stand end to end, four digits each, so slot 2 starts at position 4: "18001200" gives
  // "1200". The size test below covers a register shorter than 16 slots.
  std::size_t start = static_cast<std::size_t>(slot - 1) * 4;
  if (start + 4 > rates.size()) return "0000";
  return rates.substr(start, 4);
}

// The tax field of a sale: T + slot (T00 is slot 16), F00, I00 or N00. 0 when it is fine.
int TaxProblem(const PrinterModel& model, std::string_view tax) {
  // The caller must pass exactly three characters, as Sell does, because they are indexed without
  // a length test.
  const char kind = tax[0];
  if (kind != 'T' && kind != 'F' && kind != 'I' && kind != 'N') return kBadTaxKind;
  if (!AllDigits(tax.substr(1))) return kTaxNotProgrammed;
  int index = (tax[1] - '0') * 10 + (tax[2] - '0');
  if (kind != 'T') return index == 0 ? 0 : kTaxNotProgrammed;
  int slot = index == 0 ? kTaxSlots : index;
  if (slot > kTaxSlots || TaxRate(model, slot) == "0000") return kTaxNotProgrammed;
  return 0;
}

// Status 32: byte 1 coupon open (bit 0), day closed (2), technical intervention (3), daylight
// saving (6), a coupon that can be cancelled (7); byte 2 non-fiscal (0), managerial (1) or linked
// (2) document open, paper out (7); byte 3 drawer open (1), paper near its end (6); four more
// bytes of zeros.
std::string FlagsStatus(const PrinterModel& model) {
  auto on = [&](std::string_view indicator) { return model.Indicator(indicator).value_or(0) != 0; };
  const DocumentType document = model.Document();
  std::uint8_t first = 0, second = 0, third = 0;
  // An open coupon sets two bits at once, since it can also be cancelled. The next test keeps the
  // cancel bit on after the coupon is closed, for as long as it is the last document issued.
  if (document == DocumentType::FiscalCoupon) first |= 0x01 | 0x80;
  if (model.Count("TipoUltimoDocEmitido") == static_cast<std::int64_t>(DocumentType::FiscalCoupon))
    first |= 0x80;
  if (on("DiaFechado")) first |= 0x04;
  if (on("IntervencaoTecnica")) first |= 0x08;
  if (on("HorarioVerao")) first |= 0x40;
  if (document == DocumentType::NonFiscalReceipt) second |= 0x01;
  if (document == DocumentType::ManagerialReport) second |= 0x02;
  if (document == DocumentType::LinkedReceipt) second |= 0x04;
  if (on("SemPapel")) second |= 0x80;
  if (on("SensorGaveta")) third |= 0x02;
  if (on("SensorPoucoPapel")) third |= 0x40;
  // Two hex digits a byte, 14 in all: an open coupon with the drawer open and nothing else on
  // gives "81000200000000".
  return Hex(first) + Hex(second) + Hex(third) + "00000000";
}

std::string DateTimeStatus(const PrinterModel& model) {
  // The clock is read once, so date and time belong to the same instant. 15 March 2024 at 09:05:07
  // gives "150324090507".
  const DateTime now = model.Now();
  return SixDigitDate(now.date) + Padded(now.time.hour, 2) + Padded(now.time.minute, 2) +
         Padded(now.time.second, 2);
}

// Prints a report on paper, or the image a test prepared for this command.
void PrintReport(PrinterModel& model, std::string_view command, std::string_view fields,
                 const ReportRange& range, const std::string& printout) {
  // The request is recorded whichever image gets printed, so the list of reports shows prepared
  // images too.
  model.reports.push_back(
      PrinterModel::ReportRequest{std::string(command), std::string(fields), false, range, false});
  std::optional<std::string> preset = model.TakeReportImage(command);
  model.PrintReport(preset ? std::move(*preset) : printout);
}

ClassicAnswer FiscalMemoryReading(PrinterModel& model, std::string_view command,
                                  std::string_view text, bool byDate) {
  if (int problem = DocumentOpenProblem(model)) return Refuse(problem);
  Fields fields(text);
  const std::size_t width = byDate ? 6 : 4;
  // Declarators in one declaration are initialised in order, so first takes its digits before last
  // does. As two arguments of one call, their order would be unspecified.
  std::optional<std::int64_t> first = Number(fields, width), last = Number(fields, width);
  // The first field's problem goes before the second's. The values may be dereferenced only after
  // this test.
  if (int problem = NumberProblem(first) ? NumberProblem(first) : NumberProblem(last))
    return Refuse(problem);
  if (!fields.Rest().empty()) return Refuse(kSyntax);
  ReportRange range;
  if (byDate) {
    if (!ValidDate(*first) || !ValidDate(*last)) return Refuse(kBadDate);
    range.byDate = true;
    range.firstDate = DateOf(*first);
    range.lastDate = DateOf(*last);
  } else {
    range.first = *first;
    range.last = *last;
  }
  // The printout is composed before it is handed over for printing, so it carries the number after
  // the current COO.
  PrintReport(model, command, text, range,
              FiscalMemoryPrintout(model, model.Count("COO") + 1, range, false));
  return Done();
}

ClassicAnswer OpenDocument(PrinterModel& model, DocumentType type) {
  if (int problem = DocumentOpenProblem(model)) return Refuse(problem);
  model.OpenDocument(type);
  return Done();
}

ClassicAnswer PrintLine(PrinterModel& model, std::string_view text) {
  const DocumentType document = model.Document();
  if (document != DocumentType::ManagerialReport && document != DocumentType::LinkedReceipt)
    return Refuse(kNeedsNonFiscal);
  // The width is measured before trimming, so blanks at either end count towards the limit
  // although they are not printed.
  if (text.size() > kPrintColumns) return Refuse(kSyntax);
  model.PrintInDocument(LiteralText(Trimmed(text)) + "\n");
  return Done();
}

ClassicAnswer CloseNonFiscal(PrinterModel& model) {
  // One command closes all three kinds of non-fiscal document; a fiscal coupon has to go through
  // CloseCoupon or CancelCoupon.
  const DocumentType document = model.Document();
  if (document == DocumentType::None || document == DocumentType::FiscalCoupon)
    return Refuse(kNeedsNonFiscal);
  model.CloseDocument("");
  return Done();
}

ClassicAnswer CashLine(PrinterModel& model, std::string_view text) {
  if (model.Document() != DocumentType::NonFiscalReceipt) return Refuse(kNeedsNonFiscal);
  Fields fields(text);
  std::optional<std::int64_t> means = Number(fields, 2), value = Number(fields, 15);
  if (int problem = NumberProblem(means) ? NumberProblem(means) : NumberProblem(value))
    return Refuse(problem);
  // The tail is fixed. "01", "000000000001050" and "%0000" together print means 01 with 1050
  // cents.
  if (fields.Rest() != "%0000") return Refuse(kSyntax);
  model.PrintInDocument("VALOR " + Padded(*means, 2) + ": " + PrintedCents(*value) + "\n");
  return Done();
}

ClassicAnswer Drawer(PrinterModel& model, std::string_view fields) {
  // The hex escape ends at "P", which is not a hex digit, so the fields must be exactly two bytes.
  if (fields != "\x14P") return Refuse(kSyntax);
  model.SetIndicator("SensorGaveta", 1);
  return Done();
}

}  // namespace

// Register name of a payment means, with n from 1 to 16; the amounts in paidByMeans_ are indexed
// from 0, so the two differ by one.
std::string ClassicPaymentName(int n) {
  return "FormaPagamentoClassico[" + std::to_string(n) + "]";
}

// Fills in just the registers that are missing, so values a test has set stay, and calling it
// again changes nothing.
void ClassicPrinter::SetDefaults(PrinterModel& model) {
  if (!model.Text(kClassicTaxRates)) {
    // Four programmed rates, 18%, 12%, 7% and 5%, then 48 zeros: 64 digits for 16 slots. The zero
    // slots count as not programmed, so a sale on T05 is refused.
    model.SetText(kClassicTaxRates, "1800120007000500" + std::string(48, '0'));
  }
  // Slot 4 (5,00%) is a service-tax rate.
  if (!model.Text(kClassicServiceTax)) model.SetText(kClassicServiceTax, "1000");
  const char* names[] = {"Dinheiro", "Cheque", "Cartao"};
  for (int n = 1; n <= 3; ++n) {
    if (!model.Text(ClassicPaymentName(n))) model.SetText(ClassicPaymentName(n), names[n - 1]);
  }
}

ClassicAnswer ClassicPrinter::Answer(PrinterModel& model, std::string_view text) {
  const std::string name = ClassicCommandName(text);
  // What follows the name: "34M36" leaves "36" and "06&" leaves "&". A variant character that has
  // no branch below ends as an unknown command.
  const std::string_view fields = text.substr(std::min(name.size(), text.size()));
  if (name == "01" || name == "03") return Done();  // authentication: the paper is the printer's
  if (name == "06") return AdjustSubtotal(model, fields);
  if (name == "07") return Pay(model, fields);
  if (name == "08") return CloseCoupon(model, fields);
  if (name == "10") return OpenCoupon(model, fields);
  if (name == "11") return Sell(model, fields);
  if (name == "12") return CancelItem(model, fields);
  if (name == "14") return CancelCoupon(model);
  if (name == "150") {
    if (int problem = DocumentOpenProblem(model)) return Refuse(problem);
    PrintReport(model, name, fields, ReportRange{},
                XReadingPrintout(model, model.Count("COO") + 1));
    return Done();
  }
  if (name == "151") return OpenDocument(model, DocumentType::ManagerialReport);
  if (name == "160") return ZReduction(model);
  if (name == "17") return FiscalMemoryReading(model, name, fields, true);
  if (name == "18") return FiscalMemoryReading(model, name, fields, false);
  if (name == "20") return OpenDocument(model, DocumentType::LinkedReceipt);
  if (name == "21") return CloseNonFiscal(model);
  if (name == "22") return OpenDocument(model, DocumentType::NonFiscalReceipt);
  if (name == "23") return CashLine(model, fields);
  if (name == "240") return Drawer(model, fields);
  if (name == "260") return PrintLine(model, fields);
  if (name == "30") return Status(model.Text(kClassicTaxRates).value_or(std::string(64, '0')));
  if (name == "32") return Status(FlagsStatus(model));
  if (name == "33") return Status(DateTimeStatus(model));
  if (name == "34M") return ReadRegister(model, fields);
  return Refuse(kUnknownCommand);
}

std::int64_t ClassicPrinter::Subtotal() const {
  // Starts from the adjustment, which is negative for a discount. Items of 1000 and 500 cents, the
  // second cancelled, with a discount of 100 give 900.
  std::int64_t total = adjustment_;
  for (const Item& item : items_)
    if (!item.cancelled) total += item.net;
  return total;
}

// Leaves paidByMeans_ and the last coupon's total and COO alone, because they outlive the coupon:
// the first runs until the Z reduction, the others serve a later cancellation.
void ClassicPrinter::ResetCoupon() {
  items_.clear();
  adjustment_ = 0;
  paid_ = 0;
  totalized_ = false;
}

ClassicAnswer ClassicPrinter::OpenCoupon(PrinterModel& model, std::string_view fields) {
  if (int problem = DocumentOpenProblem(model)) return Refuse(problem);
  if (DayClosed(model)) return Refuse(kDayClosed);
  if (fields.size() > 28) return Refuse(kSyntax);
  model.OpenDocument(DocumentType::FiscalCoupon);
  ResetCoupon();
  // Without this, register 96 would go on showing the previous coupon's total until the first
  // sale.
  model.SetMoney("TotalDocLiquido", 0);
  // A field of blanks trims to nothing and prints no consumer line.
  if (std::string consumer = Trimmed(fields); !consumer.empty())
    model.PrintInDocument("CONSUMIDOR: " + LiteralText(consumer) + "\n");
  return Done();
}

// "11" + mark + quantity (3 decimals) + unit price + tax + "&" + discount + unit + code + kind +
// description (and the measure line for kind 2). Mark "-": 6-digit quantity, price in cents; "G"
// 7 digits, cents; "H" 7 digits, price with 3 decimals.
ClassicAnswer ClassicPrinter::Sell(PrinterModel& model, std::string_view text) {
  if (model.Document() != DocumentType::FiscalCoupon) return Refuse(kNeedsCoupon);
  if (totalized_) return Refuse(kTotalized);
  Fields fields(text);
  std::optional<std::string_view> mark = fields.Text(1);
  if (!mark || (*mark != "-" && *mark != "G" && *mark != "H")) return Refuse(kSyntax);
  // The mark decides the width here and the divisor of the gross further down, so a new mark has
  // to be handled in both places.
  std::optional<std::int64_t> quantity = Number(fields, *mark == "-" ? 6 : 7);
  std::optional<std::int64_t> price = Number(fields, 11);
  if (int problem = NumberProblem(quantity) ? NumberProblem(quantity) : NumberProblem(price))
    return Refuse(problem);
  std::optional<std::string_view> tax = fields.Text(3);
  if (!tax) return Refuse(kSyntax);
  if (int problem = TaxProblem(model, *tax)) return Refuse(problem);
  std::optional<std::string_view> ampersand = fields.Text(1);
  if (!ampersand || *ampersand != "&") return Refuse(kBadAdjustment);
  std::optional<std::int64_t> discount = Number(fields, 15);
  std::optional<std::string_view> unit = fields.Text(2);
  std::optional<std::int64_t> code = Number(fields, 13);
  if (int problem = NumberProblem(discount) ? NumberProblem(discount) : NumberProblem(code))
    return Refuse(problem);
  std::optional<std::string_view> kind = fields.Text(1);
  if (!unit || !kind || (*kind != "0" && *kind != "2")) return Refuse(kSyntax);
  std::optional<std::string_view> description = fields.Text(*kind == "0" ? 20 : 38);
  // Kind 0 gives an empty view rather than nullopt, so the test below refuses a missing measure
  // line for kind 2 alone.
  std::optional<std::string_view> measure = *kind == "2" ? fields.Text(38) : std::string_view();
  if (!description || !measure || !fields.Rest().empty()) return Refuse(kSyntax);

  // Cents, with the fraction dropped: quantity 1500 (1,500) at 399 cents is 598500 / 1000 = 598.
  // Mark "H" has one more price decimal, so 1500 at 3990 is divided by 10000 and also gives 598.
  // Seven digits times eleven stay below 10^18, which fits in 64 bits.
  const std::int64_t gross = *quantity * *price / (*mark == "H" ? 10000 : 1000);
  // A discount equal to the gross is accepted and leaves an item of zero.
  if (*discount > gross) return Refuse(kInconsistent);
  const std::int64_t net = gross - *discount;
  // An item's number is its position in this list. Cancelling sets a flag and erases nothing, so
  // the numbers already printed stay valid.
  items_.push_back(Item{net, false});
  model.PrintInDocument(Padded(static_cast<std::int64_t>(items_.size()), 3) + " " +
                        Padded(*code, 13) + " " + LiteralText(Trimmed(*description)) + "\n");
  if (!measure->empty()) model.PrintInDocument(LiteralText(Trimmed(*measure)) + "\n");
  model.PrintInDocument(std::string(*tax) + " " + PrintedCents(net) + "\n");
  // The day's sales and GT grow by the gross value, with the discount in a total of its own; the
  // item itself keeps the net.
  AddCents(model, "TotalDiaVendaBruta", gross);
  AddCents(model, "GT", gross);
  AddCents(model, "TotalDiaDescontos", *discount);
  // Has to follow the push_back, because Subtotal adds up the list.
  model.SetMoney("TotalDocLiquido", MoneyFromCents(Subtotal()));
  return Done();
}

ClassicAnswer ClassicPrinter::CancelItem(PrinterModel& model, std::string_view text) {
  if (model.Document() != DocumentType::FiscalCoupon) return Refuse(kNeedsCoupon);
  if (totalized_) return Refuse(kTotalized);
  Fields fields(text);
  std::optional<std::int64_t> number = Number(fields, 3);
  if (int problem = NumberProblem(number)) return Refuse(problem);
  // The range is tested before the list is indexed. Refusing an item already cancelled keeps its
  // value from entering the cancellation total twice.
  if (*number < 1 || *number > static_cast<std::int64_t>(items_.size()) ||
      items_[static_cast<std::size_t>(*number - 1)].cancelled)
    return Refuse(kNoSuchItem);
  Item& item = items_[static_cast<std::size_t>(*number - 1)];
  item.cancelled = true;
  // The cancelled amount is the net one, after the item's discount; the gross sales total and GT
  // are not reduced.
  AddCents(model, "TotalDiaCancelamentosICMS", item.net);
  model.PrintInDocument("CANCELADO ITEM " + Padded(*number, 3) + " -" + PrintedCents(item.net) +
                        "\n");
  model.SetMoney("TotalDocLiquido", MoneyFromCents(Subtotal()));
  return Done();
}

// "06@&" + value: a surcharge on the subtotal; "06&" + value: a discount.
ClassicAnswer ClassicPrinter::AdjustSubtotal(PrinterModel& model, std::string_view text) {
  if (model.Document() != DocumentType::FiscalCoupon) return Refuse(kNeedsCoupon);
  if (totalized_) return Refuse(kTotalized);
  // The two-character form is tested first; what remains must then start with "&" for a discount.
  const bool surcharge = text.substr(0, 2) == "@&";
  if (!surcharge && text.substr(0, 1) != "&") return Refuse(kBadAdjustment);
  Fields fields(text.substr(surcharge ? 2 : 1));
  std::optional<std::int64_t> value = Number(fields, 15);
  if (int problem = NumberProblem(value)) return Refuse(problem);
  if (!fields.Rest().empty()) return Refuse(kSyntax);
  // A discount may use up the whole subtotal but not exceed it, so the total due cannot fall below
  // zero.
  if (!surcharge && *value > Subtotal()) return Refuse(kInconsistent);
  // Plain assignment is enough, since totalized_ refuses a second adjustment. A discount of 500 on
  // 5000 stores -500 and Subtotal gives 4500.
  adjustment_ = surcharge ? *value : -*value;
  totalized_ = true;
  AddCents(model, surcharge ? "TotalDiaAcrescimos" : "TotalDiaDescontos", *value);
  model.PrintInDocument((surcharge ? "ACRESCIMO " : "DESCONTO ") + PrintedCents(*value) + "\n");
  model.SetMoney("TotalDocLiquido", MoneyFromCents(Subtotal()));
  return Done();
}

// "07" + means (01-16) + value + "1" pays the value; + "0" pays what is still due (the value is
// not used).
ClassicAnswer ClassicPrinter::Pay(PrinterModel& model, std::string_view text) {
  if (model.Document() != DocumentType::FiscalCoupon) return Refuse(kNeedsCoupon);
  Fields fields(text);
  std::optional<std::int64_t> means = Number(fields, 2), value = Number(fields, 15);
  if (int problem = NumberProblem(means) ? NumberProblem(means) : NumberProblem(value))
    return Refuse(problem);
  if (fields.Rest() != "0" && fields.Rest() != "1") return Refuse(kSyntax);
  // The range test comes first because means - 1 indexes paidByMeans_ below. A name that is empty
  // or blank counts as not programmed.
  if (*means < 1 || *means > kPaymentMeans ||
      Trimmed(model.Text(ClassicPaymentName(static_cast<int>(*means))).value_or("")).empty())
    return Refuse(kRegisterNotProgrammed);
  // Set before the amount is known, so even a payment of zero ends selling, item cancelling and
  // adjusting.
  totalized_ = true;
  // With 2739 due and 2000 already paid, "0" pays 739. The floor of zero covers a coupon that is
  // already paid in full or overpaid.
  const std::int64_t amount =
      fields.Rest() == "1" ? *value : std::max<std::int64_t>(0, Subtotal() - paid_);
  if (amount == 0) return Done();
  // May go above the total; CloseCoupon treats the excess as change.
  paid_ += amount;
  paidByMeans_[static_cast<std::size_t>(*means - 1)] += amount;
  model.PrintInDocument(
      LiteralText(Trimmed(model.Text(ClassicPaymentName(static_cast<int>(*means))).value_or(""))) +
      " " + PrintedCents(amount) + "\n");
  return Done();
}

// "08S" + the message's length (3 digits) + the message.
ClassicAnswer ClassicPrinter::CloseCoupon(PrinterModel& model, std::string_view text) {
  if (model.Document() != DocumentType::FiscalCoupon) return Refuse(kNeedsCoupon);
  Fields fields(text);
  std::optional<std::string_view> kind = fields.Text(1);
  std::optional<std::int64_t> length = Number(fields, 3);
  if (!kind || *kind != "S") return Refuse(kSyntax);
  if (int problem = NumberProblem(length)) return Refuse(problem);
  // The declared length must match the bytes left exactly: "S005OBRIG" passes, while one character
  // more or less is a syntax error.
  if (static_cast<std::int64_t>(fields.Rest().size()) != *length) return Refuse(kSyntax);
  const std::int64_t total = Subtotal();
  // A coupon with a total of zero can be closed without a payment.
  if (paid_ < total) return Refuse(kPaymentIncomplete);
  if (!fields.Rest().empty()) model.PrintInDocument(LiteralText(fields.Rest()) + "\n");
  model.SetMoney("TotalDocValorPago", MoneyFromCents(paid_));
  model.SetMoney("TotalDocTroco", MoneyFromCents(paid_ - total));
  AddCents(model, "TotalDiaTroco", paid_ - total);
  model.CloseDocument("");
  lastCouponTotal_ = total;
  // Read once the coupon is closed, because CancelCoupon compares it with the current count to
  // tell whether another document followed. The total was saved earlier, as ResetCoupon empties
  // what it is computed from.
  lastCouponCoo_ = model.Count("COO");
  ResetCoupon();
  return Done();
}

// The open coupon, or else the last one while no document followed it.
ClassicAnswer ClassicPrinter::CancelCoupon(PrinterModel& model) {
  const DocumentType document = model.Document();
  if (document == DocumentType::FiscalCoupon) {
    // Must come before ResetCoupon. Subtotal leaves out items cancelled one by one, so their value
    // is not added again.
    AddCents(model, "TotalDiaCancelamentosICMS", Subtotal());
    model.PrintInDocument("CUPOM CANCELADO\n");
    model.CloseDocument("");
    model.Increment("CFC");
    // FlagsStatus compares this register with the coupon type to decide whether to report a coupon
    // that can be cancelled.
    model.SetInteger("TipoUltimoDocEmitido", 0);
    ResetCoupon();
    return Done();
  }
  if (document != DocumentType::None) return Refuse(kDuringNonFiscal);
  // Zero means that no coupon was closed yet or that the last one was already cancelled; a
  // different count means that a later document took a number.
  if (lastCouponCoo_ == 0 || model.Count("COO") != lastCouponCoo_) return Refuse(kCannotCancel);
  AddCents(model, "TotalDiaCancelamentosICMS", lastCouponTotal_);
  model.PrintReport(DocumentHeader(model, model.Count("COO") + 1) + "CUPOM FISCAL CANCELADO " +
                    PrintedCents(lastCouponTotal_) + "\n" + DocumentTrailer(model));
  model.Increment("CFC");
  model.SetInteger("TipoUltimoDocEmitido", 0);
  lastCouponTotal_ = 0;
  // Forgetting the coupon makes a second cancellation of it fail the test above.
  lastCouponCoo_ = 0;
  return Done();
}

// Closes the fiscal day: CRZ + 1, the reduction's date and gross sales kept under its number,
// the day totals cleared, and no sale until the next day (indicator DiaFechado).
ClassicAnswer ClassicPrinter::ZReduction(PrinterModel& model) {
  if (int problem = DocumentOpenProblem(model)) return Refuse(problem);
  if (DayClosed(model)) return Refuse(kDayClosed);
  PrintReport(
      model, "160", "", ReportRange{},
      DocumentHeader(model, model.Count("COO") + 1) + "REDU\x80\xC7O Z\n" + DocumentTrailer(model));
  model.Increment("CRZ");
  // Read after the increment, so the date and sales are stored under the new number, which is
  // where register 83 looks up the date.
  const std::int64_t z = model.Count("CRZ");
  model.SetDate(Indexed("DataReducao", z), model.Now().date);
  // The gross sales must be copied before the loop below sets them to zero. GT is not in that loop
  // and goes on growing from day to day.
  model.SetMoney(Indexed("VendaBrutaReducao", z), model.Money("TotalDiaVendaBruta").value_or(0));
  for (const char* total : {"TotalDiaVendaBruta", "TotalDiaVendaLiquida", "TotalDiaDescontos",
                            "TotalDiaAcrescimos", "TotalDiaCancelamentosICMS", "TotalDiaTroco"}) {
    model.SetMoney(total, 0);
  }
  // Payments by means are totals of the day, so they restart here and not with each coupon.
  paidByMeans_.fill(0);
  model.SetIndicator("DiaFechado", 1);
  return Done();
}

// "34M" + register (2 digits). Layouts in README.md.
ClassicAnswer ClassicPrinter::ReadRegister(PrinterModel& model, std::string_view text) {
  Fields fields(text);
  std::optional<std::int64_t> number = Number(fields, 2);
  if (int problem = NumberProblem(number)) return Refuse(problem);
  if (!fields.Rest().empty()) return Refuse(kSyntax);
  const int n = static_cast<int>(*number);
  // Gives a money register in cents, padded to its own width, so a register that was not set still
  // answers with zeros.
  auto money = [&](std::string_view name, int width) {
    return Status(Padded(Cents(model, name), width));
  };
  switch (n) {
    case 36:
      return money("TotalDiaDescontos", 14);
    case 37:
      return money("TotalDiaAcrescimos", 14);
    case 38:
      return money("TotalDiaCancelamentosICMS", 14);
    case 39:
      return money("GT", 18);
    case 40:
      return money("TotalDiaVendaBruta", 14);
    case 41:
      return Status(Padded(model.Count("COO"), 6));
    case 42:
      return Status(Padded(model.Count("CRZ"), 4));
    case 43:
      return Status(Padded(model.Count("CRO"), 4));
    case 47:
      return Status(model.Text("VersaoSW").value_or(""));
    case 48:
      return Status(Padded(model.Count("ECF"), 4));
    case 49:
      return Status(model.Text("NumeroSerieECF").value_or(""));
    case 83: {
      std::optional<Date> date =
          model.DateRegister("DataReducao[" + std::to_string(model.Count("CRZ")) + "]");
      // Before the first reduction there is no date to find, and the answer keeps its six digits
      // as zeros.
      return Status(date ? SixDigitDate(*date) : "000000");
    }
    case 86:
      return Status(model.Text(kClassicServiceTax).value_or("0000"));
    case 96:
      return money("TotalDocLiquido", 14);
    default:
      break;
  }
  // Registers 50 to 65 belong to means 1 to 16, so register 50 reads name 1 and amount index 0.
  if (n >= 50 && n < 50 + kPaymentMeans) {
    std::string name = model.Text(ClassicPaymentName(n - 49)).value_or("");
    // Resizing pads a short name and cuts a long one, so the amount starts at position 16.
    // "Dinheiro" with 2739 cents gives the name, eight blanks and "00000000002739".
    name.resize(16, ' ');
    return Status(name + Padded(paidByMeans_[static_cast<std::size_t>(n - 50)], 14));
  }
  return Refuse(kRegisterNotProgrammed);
}

}  // namespace emulator
